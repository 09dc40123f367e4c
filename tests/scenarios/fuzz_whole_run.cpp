// Whole runs of the engine from outside input: a script, the keys of the run and the files of a
// small fixed PC, compiled and run in one process with the engine's state reset between inputs.
// Whatever the input, the run ends with an exit code; anything else it throws is a fault.
//
// The input is text in sections, each introduced by a line that starts with "%%":
//   the script              everything before the first such line
//   %%keys                  the lines up to the next section are a key script, as --keys reads it
//   %%file [2] X:\PATH      the bytes up to the next section are the file X:\PATH (drive A: or C:);
//                           "2" puts it on A's second disk
//   %%full X                drive X: has no free space
//
// The PC: DOS 5.00; A: a 1.44M floppy drive holding the first of two disks, C: a fixed drive with
// 10M free; a virtual clock. A:\INSTALL.EXE carries the script and the English messages, as a distribution's first
// disk carries them; the run is "A:\INSTALL.EXE". Programs cannot be started (the PC has none),
// and a run is cut off after a fixed number of statements, so scripts that loop end too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/container_writer.h"
#include "meridune/engine/command_handlers.h"
#include "meridune/engine/engine_state.h"
#include "meridune/engine/start_engine.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/speaker.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/dos/memory.h"
#include "platform/front/disk_change.h"
#include "platform/front/key_script.h"
#include "platform/machine/machine.h"
#include "platform/program.h"
#include "platform/program_options.h"

namespace {

namespace fs = std::filesystem;
using namespace meridune;

constexpr int kStatementLimit = 20000;
constexpr int kCutOffExitCode = 200;  // not one the engine uses

struct Harness {
  fs::path root;
  std::vector<std::uint8_t> englishModule;
  std::array<CommandHandler, LastHandlerIndex + 1> handlers{};
  int statements = 0;
};

Harness& State() {
  static Harness harness;
  return harness;
}

// Every command's handler, counted: past the limit the run ends before the next statement.
template <std::size_t I>
void CountedHandler() {
  if (++State().statements > kStatementLimit) pc::EndProgram(kCutOffExitCode);
  State().handlers[I]();
}

template <std::size_t... I>
void CountEveryHandler(std::index_sequence<I...>) {
  ((CommandHandlers[I] = State().handlers[I] ? CountedHandler<I> : nullptr), ...);
}

struct FileSection {
  int disk = 1;
  std::string path;
  std::string bytes;
};

struct Input {
  std::string script;
  std::string keys;
  std::vector<FileSection> files;
  std::array<bool, 26> full{};
};

Input ParseInput(std::string_view text) {
  Input input;
  std::string* into = &input.script;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(at, next - at);
    at = next;
    if (!line.starts_with("%%")) {
      into->append(line);
      continue;
    }
    std::string_view word = line.substr(2);
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.remove_suffix(1);
    into = nullptr;
    if (word == "keys") {
      into = &input.keys;
    } else if (word.starts_with("file ")) {
      FileSection& file = input.files.emplace_back();
      std::string_view path = word.substr(5);
      if (path.starts_with("2 ")) {
        file.disk = 2;
        path.remove_prefix(2);
      }
      file.path = path;
      into = &file.bytes;
    } else if (word.starts_with("full ") && word.size() == 6) {
      char letter = static_cast<char>(word[5] & ~0x20);
      if (letter >= 'A' && letter <= 'Z') input.full[static_cast<std::size_t>(letter - 'A')] = true;
    }
    if (!into) into = &input.script;  // an unknown section line is script text
  }
  // A file section ends with the line break before the next section.
  for (FileSection& file : input.files)
    if (!file.bytes.empty() && file.bytes.back() == '\n') file.bytes.pop_back();
  return input;
}

pc::machine::MachineConfig SmallPc(const Input& input) {
  const fs::path& root = State().root;
  pc::machine::MachineConfig m;
  pc::machine::DriveConfig a;
  a.kind = pc::machine::DriveKind::kFloppy;
  a.format = pc::machine::FloppyFormat::k1440K;
  a.disks.push_back({.root = (root / "a1").string()});
  a.disks.push_back({.root = (root / "a2").string()});
  if (input.full[0]) a.freeBytes = 0;
  m.drives[0] = a;
  pc::machine::DriveConfig c;
  c.disks.push_back({.root = (root / "c").string()});
  c.freeBytes = input.full[2] ? 0 : 10u << 20;
  m.drives[2] = c;
  m.environment = {{"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", "C:\\DOS"}};
  // Virtual time from a fixed start: delays take no time, and runs repeat exactly.
  m.settings = {{"clock", "mode", "virtual"}, {"clock", "start", "1996-09-01 10:00:00"}};
  return m;
}

// Writes through the emulated DOS, so no name in the input reaches outside the drives' folders;
// the folders on the way are made first.
void WriteDosFile(const std::string& path, std::string_view bytes) {
  for (std::size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1))
    pc::dos::MakeDirectory(path.substr(0, slash));
  pc::dos::Handle handle = 0;
  if (pc::dos::CreateFile(path, 0, handle) != 0) return;
  std::size_t done = 0;
  pc::dos::WriteFile(handle, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), done);
  pc::dos::CloseFile(handle);
}

void SetUpPc(const Input& input) {
  const fs::path& root = State().root;
  std::error_code ec;
  for (const char* folder : {"a1", "a2", "c"}) {
    fs::remove_all(root / folder, ec);
    fs::create_directories(root / folder);
  }
  // The files go on before any drive is full.
  pc::machine::UseMachine(SmallPc(Input{}));
  pc::dos::ResetDos();
  pc::bios::StartClock(false);
  pc::dos::SetCriticalErrorHandler([](const pc::dos::CriticalError&) { return pc::dos::CriticalAnswer::kFail; });
  kit::ContainerParts parts;
  parts.leading.assign(3000, 'M');
  parts.script = input.script;
  parts.languageModule = State().englishModule;
  std::vector<std::uint8_t> container = kit::BuildContainer(parts);
  WriteDosFile("A:\\INSTALL.EXE", std::string_view(reinterpret_cast<const char*>(container.data()), container.size()));
  for (int disk : {1, 2}) {
    pc::machine::InsertDisk('A', disk - 1);
    for (const FileSection& file : input.files)
      if (file.disk == disk && file.path.size() > 3) WriteDosFile(file.path, file.bytes);
  }
  // The run starts from a machine of its own, with only the files on its drives.
  pc::machine::UseMachine(SmallPc(input));
  pc::dos::ResetDos();
  pc::dos::ResetProgramEnvironment();
  pc::dos::ResetMemory();
  pc::dos::ResetConsole();
  pc::bios::ResetVideo();
  pc::bios::ResetKeyboard();
  pc::bios::ResetSpeaker();
  pc::bios::StartClock(false);
  pc::front::ClearDiskChanges();
}

pc::front::KeyScript Keys;

void Quiet(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Harness& h = State();
  std::string templ = (fs::temp_directory_path() / "brim-fuzz-run-XXXXXX").string();
  if (!mkdtemp(templ.data())) std::abort();
  h.root = templ;
  std::ifstream module(BRIM_BIN_DIR "/ENGLISH.LRM", std::ios::binary);
  h.englishModule.assign(std::istreambuf_iterator<char>(module), std::istreambuf_iterator<char>());
  if (h.englishModule.empty()) std::abort();
  h.handlers = CommandHandlers;
  CountEveryHandler(std::make_index_sequence<LastHandlerIndex + 1>());
  pc::front::SetDiskChangeHandler(pc::ChangeMachineDisk);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(State().root, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input input = ParseInput(std::string_view(reinterpret_cast<const char*>(data), size));
  Keys = {};
  std::string error;
  if (!pc::front::ParseKeyScript(input.keys, "keys", &Keys, &error)) return -1;  // not a run
  SetUpPc(input);
  ResetEngineState();
  State().statements = 0;
  pc::dos::SetConsoleSink([](std::string_view) {});
  pc::bios::SetKeySource({.wait =
                              [](std::string_view) {
                                if (!pc::front::ReleaseScriptKey(Keys, Quiet)) pc::EndProgram(pc::bios::kExitKeysRanOut);
                              },
                          .poll = [] {}});
  pc::front::TypeScriptAhead(Keys);
  try {
    StartEngine(std::vector<std::string>{"A:\\INSTALL.EXE"});
  } catch (const pc::ProgramEnd&) {
  }
  pc::bios::SetKeySource({});
  pc::dos::SetConsoleSink({});
  pc::dos::EndDosProgram();
  return 0;
}

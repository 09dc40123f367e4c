#include "platform/dos/exec.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/bios/clock.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drives.h"
#include "platform/dos/environment.h"
#include "platform/dos/host_process.h"
#include "platform/dos/keyboard_bridge.h"
#include "platform/dos/memory.h"
#include "platform/dos/program_table.h"
#include "platform/machine/machine.h"
#include "platform/program.h"
#include "platform/program_options.h"

namespace pc::dos {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxEnvironmentBytes = 32768;  // the most DOS gives an environment block

uint16_t& LastReturnCode() {
  static uint16_t code = 0;
  return code;
}

// Host variables a child may see besides the machine's own: what a terminal and the local time
// of file dates need.
constexpr const char* kPassedHostVariables[] = {"TERM", "COLORTERM", "TERMINFO", "LANG",
                                                "LC_ALL", "LC_CTYPE", "TZ", "LINES", "COLUMNS"};

// A folder of its own per child for the state and the environment block handed over; removed
// when the child is done.
struct HandOver {
  fs::path folder;
  ~HandOver() {
    if (folder.empty()) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  bool Make() {
    std::string pattern = (fs::temp_directory_path() / "brim-exec-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    folder = pattern;
    return true;
  }
  std::string State() const { return (folder / "state").string(); }
  std::string Environment() const { return (folder / "environment").string(); }
};

struct PreparedChild {
  HostChild host;
  HandOver handOver;
};

// Finds the file and its host command, and builds the host process. Returns a DOS error.
uint16_t Prepare(std::string_view programPath, std::string_view tail,
                 const std::vector<std::string>* environment, PreparedChild& child) {
  // The tail ends at its carriage return, as it does in the program segment prefix.
  tail = tail.substr(0, std::min(tail.find('\r'), tail.find('\0')));
  if (tail.size() > kMaxCommandTail) return kBadEnvironment;
  DosPath path;
  if (uint16_t error = ParseDosPath(programPath, path); error != kOk) return error;
  if (path.device != Device::kNone || path.parts.empty()) return kFileNotFound;
  std::string fullPath = DosPathText(path);
  uint8_t attributes = 0;
  if (uint16_t error = GetAttributes(fullPath, attributes); error != kOk) return error;
  if ((attributes & (kAttrDirectory | kAttrVolume)) != 0) return kAccessDenied;
  ProgramEntry entry;
  if (!FindProgramEntry(fullPath, entry)) return kBadFormat;
  if (entry.memoryParagraphs > LargestFreeBlock()) return kNotEnoughMemory;

  HostChild& host = child.host;
  host.executable = entry.hostPath;
  // The child's option parser joins its words into the tail again and splits that as the C
  // runtime does, so the tail goes over as one word; the raw tail travels beside it.
  host.arguments = {entry.hostPath, "--", fullPath};
  std::string_view word = tail;
  if (!word.empty() && word.front() == ' ') word.remove_prefix(1);
  if (!word.empty()) host.arguments.emplace_back(word);

  if (!child.handOver.Make()) return kNotEnoughMemory;
  std::string error;
  bios::HandClockOver();
  bool saved = machine::SaveMachineState(child.handOver.State(), error);
  machine::State().clock.clear();
  if (!saved) return kGeneralFailure;
  std::string block =
      EnvironmentBlock(environment != nullptr ? *environment : ProgramEnvironment());
  if (block.size() > kMaxEnvironmentBytes) return kBadEnvironment;
  {
    std::ofstream out(child.handOver.Environment(), std::ios::binary);
    out << block;
    if (!out) return kGeneralFailure;
  }
  for (const char* name : kPassedHostVariables) {
    if (const char* value = std::getenv(name)) {
      host.environment.push_back(std::string(name) + "=" + value);
    }
  }
  host.environment.push_back(std::string(machine::kStateVariable) + "=" + child.handOver.State());
  host.environment.push_back(std::string(kEnvironmentVariable) + "=" +
                             child.handOver.Environment());
  host.environment.push_back(std::string(kTailVariable) + "=" + std::string(tail));
  host.environment.push_back(std::string(kChannelVariable) + "=" + std::to_string(kChildChannelFd));
  return kOk;
}

ChildHooks HooksFor(const ChildConsole& console) {
  ChildHooks hooks;
  hooks.output = console.output;
  if (!hooks.output) hooks.output = [](std::string_view bytes) { ConsoleWrite(bytes); };
  hooks.keys = console.keys ? console.keys : KeysForChild;
  return hooks;
}

// The child may have changed drives, directories, disks, files and attributes: they are the
// PC's, not its own.
void TakeBackState(const PreparedChild& child) {
  std::string error;
  machine::LoadMachineState(child.handOver.State(), error);
  bios::CatchUpWithHandedClock();
  RefreshDrives();
}

}  // namespace

uint16_t ExecProgram(std::string_view programPath, std::string_view tail,
                     const std::vector<std::string>* environment, const ChildConsole& console) {
  PreparedChild child;
  if (uint16_t error = Prepare(programPath, tail, environment, child); error != kOk) return error;
  FlushDrives();  // the child sees the files and attributes as this program left them
  uint16_t returnCode = 0;
  uint16_t error = RunHostChild(child.host, HooksFor(console), returnCode);
  if (error != kOk) return error;
  TakeBackState(child);
  LastReturnCode() = returnCode;
  return kOk;
}

uint16_t GetReturnCode() {
  uint16_t code = LastReturnCode();
  LastReturnCode() = 0;  // DOS hands it out once
  return code;
}

int RunShellCommand(std::string_view commandLine) {
  std::optional<std::string> comspec = ProgramEnvironmentValue("COMSPEC");
  if (!comspec || comspec->empty()) return -1;
  std::string tail = " /c ";
  tail += commandLine;
  if (ExecProgram(*comspec, tail) != kOk) return -1;
  return GetReturnCode() & 0xFF;
}

uint16_t ChainToProgram(std::string_view programPath, std::string_view tail,
                        const std::function<void()>& cleanup) {
  PreparedChild child;
  if (uint16_t error = Prepare(programPath, tail, nullptr, child); error != kOk) return error;
  FlushDrives();
  RunningChild running;
  if (uint16_t error = StartHostChild(child.host, running); error != kOk) return error;
  if (cleanup) cleanup();
  FlushDrives();  // what the clean-up changed, before the child's changes come back
  uint16_t returnCode = FinishHostChild(running, HooksFor({}));
  TakeBackState(child);
  EndProgram(returnCode & 0xFF);
}

}  // namespace pc::dos

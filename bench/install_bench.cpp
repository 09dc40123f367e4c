// Installs a generated library of 50 MB through the engine's own executor (QueAllFiles and
// GetQuedFiles on an emulated PC whose drives are host folders) and compares it with cp -r of the
// same expanded files, and the packed members with decoding alone; then 1000 and 2000 members of
// 4 KB against cp -r, to show that the time grows with the number of files and no faster. Prints
// one line per run (medians of paired rounds) and the peak resident memory of install runs over
// libraries of 5 and 50 MB.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kit/library_writer.h"
#include "meridune/common/byte_order.h"
#include "meridune/library/decoder_workspace.h"
#include "meridune/library/library_format.h"
#include "meridune/library/library_state.h"
#include "meridune/script/compiler.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/language_module.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/script/statement_list.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/program.h"

namespace {

namespace fs = std::filesystem;
using namespace meridune;
using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kMember = 1 << 20;
constexpr std::size_t kSmallMember = 4096;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

Bytes Content(std::size_t size, unsigned seed) {
  static const char* words[] = {"policy", "agent", "quote", "client", "premium", "the", "of", "and",
                                "renewal", "claim", "office", "rate", "table", "\r\n", "0", "17"};
  std::mt19937 random(seed);
  Bytes out;
  out.reserve(size);
  while (out.size() < size) {
    if (random() % 4 == 0) {
      out.push_back(static_cast<std::uint8_t>(random()));
    } else {
      const char* w = words[random() % 16];
      out.insert(out.end(), w, w + std::char_traits<char>::length(w));
      out.push_back(' ');
    }
  }
  out.resize(size);
  return out;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The PC: D: holds the library, C: is installed onto.
void UseMachine(const fs::path& root) {
  pc::machine::MachineConfig m;
  for (char letter : {'C', 'D'}) {
    fs::create_directories(root / std::string(1, letter));
    pc::machine::DriveConfig d;
    d.disks.push_back({.root = (root / std::string(1, letter)).string()});
    m.drives[letter - 'A'] = d;
  }
  pc::machine::UseMachine(m);
  pc::dos::ResetDos();
}

bool LoadModule() {
  std::ifstream in(BRIM_BIN_DIR "/ENGLISH.LRM", std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t position = 0;
  return ReadLanguageModule(
             [&](std::span<std::uint8_t> buffer) {
               std::size_t n = std::min(buffer.size(), bytes.size() - position);
               std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(position), n, buffer.begin());
               position += n;
               return n;
             },
             LanguageModule) == 0;
}

// QueAllFiles and GetQuedFiles Quietly on the library D:\LIB.PVL; the seconds it took.
double Install() {
  HardwareProfile.DosMajor = 5;
  BuildDriveMap();
  RunSettings.InstallFromDrive = 'D';
  LibraryState = LibraryStateRecord{};
  LibraryState.LibraryFilePath = "D:\\LIB.PVL";
  SystemValues.InstallationDirectory = "C:\\APP";
  StatementNode* tail = nullptr;
  ScriptPosition.ListHead = nullptr;
  for (const char* line : {"QueAllFiles always noinquiry", "GetQuedFiles Quietly"}) {
    StatementNode* node = AppendStatementNode(ScriptPosition.ListHead, tail);
    node->Text = line;
  }
  CompileScript();
  const auto start = std::chrono::steady_clock::now();
  OpenLibrary();
  RunStatementList(ScriptPosition.ListHead);
  return Seconds(std::chrono::steady_clock::now() - start);
}

// Decoding alone, as the member copy feeds the decoders: 16 KB of input, 16 KB of room per call.
double DecodeOnly(const std::vector<Bytes>& streams, std::uint8_t method) {
  auto workspace = std::make_unique<DecoderWorkspace>();
  Bytes output(16384);
  const auto start = std::chrono::steady_clock::now();
  for (const Bytes& stream : streams) {
    if (method == pvl::Method10) InitMethod10(workspace->emplace<Method10Workspace>());
    else InitMethod11(workspace->emplace<Method11Workspace>());
    std::size_t at = 0;
    for (int finished = 0; !finished;) {
      std::uint16_t in = static_cast<std::uint16_t>(std::min<std::size_t>(16384, stream.size() - at));
      std::uint16_t out = 16384;
      const std::uint8_t last = at + in >= stream.size();
      finished = method == pvl::Method10
                     ? DecodeMethod10(stream.data() + at, in, output.data(), out, std::get<Method10Workspace>(*workspace), last)
                     : DecodeMethod11(stream.data() + at, in, output.data(), out, std::get<Method11Workspace>(*workspace), last);
      at += in;
    }
  }
  return Seconds(std::chrono::steady_clock::now() - start);
}

struct Run {
  double install = 0, other = 0;
  long peakKb = 0;
};

constexpr int kRounds = 3;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Installs D:\LIB.PVL onto an empty C:\APP in a child process (so that its peak memory is the
// install's own); the seconds it took and that peak.
Run InstallOnce(const fs::path& root) {
  fs::remove_all(root / "C" / "APP");
  // What this process freed (the library built in memory) stays out of the child's figure.
  malloc_trim(0);
  int pipeFd[2];
  if (pipe(pipeFd) != 0) std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFd[0]);
    double seconds = -1;
    try {
      seconds = Install();
    } catch (const pc::ProgramEnd&) {
    }
    _exit(write(pipeFd[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);
  }
  close(pipeFd[1]);
  Run run;
  if (read(pipeFd[0], &run.install, sizeof run.install) != sizeof run.install) run.install = -1;
  close(pipeFd[0]);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  run.peakKb = usage.ru_maxrss;
  return run;
}

double CopyOnce(const fs::path& root) {
  fs::remove_all(root / "copy");
  const auto start = std::chrono::steady_clock::now();
  const std::string command = "cp -r '" + (root / "expanded").string() + "' '" + (root / "copy").string() + "'";
  if (std::system(command.c_str()) != 0) std::exit(1);
  return Seconds(std::chrono::steady_clock::now() - start);
}

// Builds a library of `count` members of `size` bytes of the method on the PC, installs it
// (and copies the expanded files with cp -r, when compared) in paired rounds: the medians.
Run Measure(const fs::path& root, std::uint8_t method, int count, std::size_t size, bool compare,
            std::vector<Bytes>* streams = nullptr) {
  fs::remove_all(root);
  UseMachine(root);
  kit::LibrarySpec spec;
  spec.libraryName = "Bench";
  const fs::path expanded = root / "expanded";
  fs::create_directories(expanded);
  for (int i = 0; i < count; ++i) {
    kit::LibraryMember m;
    m.name = "F" + std::to_string(1000 + i) + ".DAT";
    m.data = Content(size, static_cast<unsigned>(i));
    m.method = method;
    if (compare) WriteFile(expanded / m.name, m.data);
    spec.members.push_back(std::move(m));
  }
  std::string error;
  std::vector<Bytes> files = kit::BuildLibrary(spec, error);
  if (files.empty()) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    std::exit(1);
  }
  if (streams) {
    // The packed streams, taken back out of the library for the decode-only timing.
    const Bytes& file = files[0];
    const std::uint32_t directory = ReadU32(file, file.size() - 4) + pvl::TagSize;
    for (int i = 0; i < count; ++i) {
      std::span<const std::uint8_t> entry(file.data() + directory + std::size_t{pvl::EntrySize} * i, pvl::EntrySize);
      const std::uint32_t offset = ReadU32(entry, pvl::FieldOffsets[pvl::FieldOffset]);
      const std::uint32_t stored = ReadU32(entry, pvl::FieldOffsets[pvl::FieldStoredSize]);
      streams->emplace_back(file.begin() + offset, file.begin() + offset + stored);
    }
  }
  WriteFile(root / "D" / "LIB.PVL", files[0]);
  files.clear();
  spec.members.clear();

  std::vector<double> installs, others;
  Run run;
  for (int round = 0; round < kRounds; ++round) {
    const Run once = InstallOnce(root);
    installs.push_back(once.install);
    run.peakKb = std::max(run.peakKb, once.peakKb);
    if (compare) others.push_back(CopyOnce(root));
  }
  run.install = Median(installs);
  if (compare) run.other = Median(others);
  return run;
}

}  // namespace

int main() {
  pc::dos::SetConsoleSink([](std::string_view) {});
  if (!LoadModule()) {
    std::fprintf(stderr, "bench: ENGLISH.LRM not built\n");
    return 1;
  }
  const fs::path root = fs::temp_directory_path() / ("brim-install-bench-" + std::to_string(getpid()));
  const int count = 50;
  const double mb = count * double(kMember) / (1 << 20);

  // The small run first, so that both memory figures start from the same process.
  Run small = Measure(root, pvl::MethodStored, 5, kMember, false);
  Run stored = Measure(root, pvl::MethodStored, count, kMember, true);
  std::printf("install stored: %.0f MB/s, cp %.0f MB/s, ratio %.2f\n", mb / stored.install, mb / stored.other,
              stored.other / stored.install);
  for (std::uint8_t method : {pvl::Method11, pvl::Method10}) {
    std::vector<Bytes> streams;
    Run packed = Measure(root, method, count, kMember, false, &streams);
    std::vector<double> decodes;
    for (int round = 0; round < kRounds; ++round) decodes.push_back(DecodeOnly(streams, method));
    const double decode = Median(decodes);
    std::printf("install m%d: %.0f MB/s, decode-only %.0f MB/s, ratio %.2f\n", method == pvl::Method11 ? 11 : 10,
                mb / packed.install, mb / decode, packed.install / decode);
  }
  for (int files : {1000, 2000}) {
    Run many = Measure(root, pvl::MethodStored, files, kSmallMember, true);
    std::printf("install small: %d files of 4 KB, %.0f ms, cp %.0f ms, ratio %.2f\n", files, many.install * 1000,
                many.other * 1000, many.install / many.other);
  }
  std::printf("peak resident memory: %ld KB installing 5 MB, %ld KB installing 50 MB\n", small.peakKb, stored.peakKb);
  fs::remove_all(root);
  return 0;
}

// Fuzzes DOS path resolution against a small drive that holds a link leading out of it: no input
// may open, create, list or remove anything outside the drive's folder, or crash.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/machine.h"

namespace {

// Runs each fuzzer input as a DOS path through parsing and then through the file, search,
// attribute, directory and rename calls. One fixture, built on the first input and kept for the
// whole process, mounts a temporary folder as drive C with two symlinks that lead to a sibling
// folder. After each input that folder must still hold just its one empty file; any difference
// aborts, which the fuzzer reports as a crash.
struct Fixture {
  std::string root, outside;
  Fixture() {
    std::string templ = (std::filesystem::temp_directory_path() / "brim-fuzz-XXXXXX").string();
    root = mkdtemp(templ.data());
    outside = root + "/outside";
    std::filesystem::create_directories(root + "/C/DOS");
    std::filesystem::create_directories(outside);
    std::FILE* f = std::fopen((outside + "/SECRET").c_str(), "w");
    if (f) std::fclose(f);
    symlink(outside.c_str(), (root + "/C/OUT").c_str());
    symlink("../outside/SECRET", (root + "/C/LINK.TXT").c_str());
    pc::machine::MachineConfig m;
    pc::machine::DriveConfig c;
    c.disks.push_back({.root = root + "/C"});
    m.drives[2] = c;
    pc::machine::UseMachine(m);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // The name check catches an added file, the size check a write through a link, and the count a
  // removal.
  void CheckOutsideUntouched() {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(outside)) {
      if (e.path().filename() != "SECRET" || std::filesystem::file_size(e.path()) != 0) abort();
      ++n;
    }
    if (n != 1) abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  std::string text(reinterpret_cast<const char*>(data), size);
  using namespace pc::dos;
  DosPath parsed;
  if (ParseDosPath(text, parsed, true) == 0) {
    for (const auto& part : parsed.parts) {
      // A parsed part must be a plain name: a separator, colon or dot entry left in it could climb
      // out once joined to a host path.
      if (part == "." || part == ".." || part.find_first_of("\\/:") != std::string::npos) abort();
    }
  }
  Handle h = 0;
  if (CreateFile(text, 0, h) == 0) {
    size_t done = 0;
    // One byte is enough: written through a link, it would make SECRET's size nonzero.
    const uint8_t byte[] = {'x'};
    WriteFile(h, byte, done);
    CloseFile(h);
  }
  if (OpenFile(text, kOpenReadWrite, h) == 0) CloseFile(h);
  FindData found;
  for (uint16_t e = FindFirst(text, 0x37, found); e == 0; e = FindNext(found)) {}
  uint8_t attributes = 0;
  GetAttributes(text, attributes);
  SetAttributes(text, kAttrArchive);
  MakeDirectory(text);
  ChangeDirectory(text);
  std::string cwd;
  GetCurrentDirectory(0, cwd);
  if (cwd.size() > kMaxDirectoryText) abort();
  RenameFile(text, "C:\\DOS\\R.TXT");
  RenameFile("C:\\DOS\\R.TXT", text);
  RemoveDirectory(text);
  DeleteFile(text);
  // The fixture outlives this input, so go back to the root; otherwise the next relative path
  // would start from wherever this one led.
  ChangeDirectory("C:\\");
  fixture.CheckOutsideUntouched();
  return 0;
}

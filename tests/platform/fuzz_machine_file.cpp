// Fuzzes the machine file and the state file: any text is refused with a message or taken, never
// a crash. The first byte picks which of the two is read.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/program.h"

namespace {

struct Fixture {
  std::string root;
  Fixture() {
    std::string templ = (std::filesystem::temp_directory_path() / "brim-fuzz-XXXXXX").string();
    root = mkdtemp(templ.data());
    for (const char* dir : {"/c", "/disks/1", "/disks/2"}) std::filesystem::create_directories(root + dir);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size == 0) return 0;
  bool state = data[0] & 1;
  std::string path = fixture.root + (state ? "/state" : "/machine.toml");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  std::string error;
  bool ok = state ? pc::machine::LoadMachineState(path, error)
                  : pc::machine::LoadMachineFile(path, error);
  if (!ok && error.empty()) abort();  // a refusal always says why
  if (ok) {
    // Whatever was taken is a machine the DOS layer can work with. A critical error under an old
    // DOS ends the program, as it would.
    pc::dos::ResetDos();
    try {
      pc::dos::FindData found;
      pc::dos::FindFirst("*.*", 0, found);
      std::string cwd;
      pc::dos::GetCurrentDirectory(0, cwd);
      pc::dos::DiskFreeSpace space;
      for (uint8_t d = 1; d <= 26; ++d) pc::dos::GetDiskFreeSpace(d, space);
    } catch (const pc::ProgramEnd&) {
    }
  }
  pc::machine::ResetMachine();
  return 0;
}

/*
 * Sets up the emulated drives for a test, fills them from a folder tree on the host and reads them
 * back. Both directions turn host paths into upper-case DOS names, so results can be compared
 * whatever case the host uses. SetUp must run first, as the other methods go through machine_.
 */
#include "tests/winimend/test_machine.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace winimend_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDrives = "CDE";

// toupper is undefined for negative values, hence the cast for characters above 127.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Only 8.3 names are DOS files; the rest (the drive's sidecar) belong to the emulated PC.
bool IsDosName(const std::string& name) {
  // The split is at the first dot, so "A.B.C" gives the extension "B.C" and is turned down for its
  // dot.
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == name.npos ? "" : name.substr(dot + 1);
  return !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
         extension.find('.') == extension.npos;
}

}  // namespace

void MachineTest::SetUp() {
  machine_ = std::make_unique<TempMachine>();
  machine_->AddFixed('D', "D");
  machine_->AddFixed('E', "E");
}

void MachineTest::LoadDrives(const fs::path& tree) {
  for (const fs::directory_entry& drive : fs::directory_iterator(tree)) {
    std::string letter = Upper(drive.path().filename().string());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(drive.path())) {
      if (!entry.is_regular_file()) continue;
      // Binary mode keeps CR LF and Ctrl-Z as they are.
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      machine_->Write(letter, Upper(fs::relative(entry.path(), drive.path()).string()), bytes.str());
    }
  }
}

// The map sorts by path, so the order in which the host lists a folder does not matter.
std::map<std::string, std::string> MachineTest::DriveFiles() const {
  std::map<std::string, std::string> files;
  for (const char* drive = kDrives; *drive; ++drive) {
    fs::path root = machine_->Host(std::string(1, *drive));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || !IsDosName(entry.path().filename().string())) continue;
      std::string relative = fs::relative(entry.path(), root).generic_string();
      std::replace(relative.begin(), relative.end(), '/', '\\');
      // The key is the DOS path, but the read uses the host's own spelling, which may be in lower
      // case.
      files[std::string(1, *drive) + ":\\" + Upper(relative)] = machine_->Read(
          std::string(1, *drive), fs::relative(entry.path(), root).generic_string());
    }
  }
  return files;
}

}  // namespace winimend_test

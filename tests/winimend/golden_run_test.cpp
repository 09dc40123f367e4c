// Whole runs of winimend on prepared drives. Each folder of golden/ holds before/ (the drives as
// the run finds them, one folder per drive letter), after/ (every file on the drives after the
// run) and events.txt (what the program showed and did). BRIM_UPDATE_GOLDEN=1 rewrites after/ and
// events.txt from the run, for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/program.h"
#include "platform/windows/window.h"
#include "tests/winimend/test_machine.h"
#include "tools/winimend/ini_window.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(BRIM_SOURCE_DIR) / "tests/winimend/golden";

std::string ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteHostFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The files of an after/ tree by DOS path, as DriveFiles() gives them.
std::map<std::string, std::string> ExpectedFiles(const fs::path& tree) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree)) {
    if (!entry.is_regular_file()) continue;
    std::string relative = fs::relative(entry.path(), tree).generic_string();
    std::string dos = relative.substr(0, 1) + ":" + relative.substr(1);
    for (char& c : dos) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    files[dos] = ReadHostFile(entry.path());
  }
  return files;
}

std::string EventText() {
  std::string text;
  for (const std::string& event : pc::windows::EventLog()) text += event + "\n";
  return text;
}

std::vector<std::string> GoldenCases() {
  std::vector<std::string> cases;
  for (const fs::directory_entry& entry : fs::directory_iterator(kGolden))
    if (entry.is_directory()) cases.push_back(entry.path().filename().string());
  std::sort(cases.begin(), cases.end());
  return cases;
}

class GoldenRun : public winimend_test::MachineTest,
                  public testing::WithParamInterface<std::string> {};

TEST_P(GoldenRun, MatchesExpectedFilesAndEvents) {
  fs::path folder = kGolden / GetParam();
  LoadDrives(folder / "before");
  int exitCode = -1;
  try {
    exitCode = winimend::RunWinimend(pc::DosCommandLine{{"C:\\WINIMEND.EXE"}, ""});
  } catch (const pc::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 0);
  std::map<std::string, std::string> files = DriveFiles();
  if (std::getenv("BRIM_UPDATE_GOLDEN")) {
    fs::remove_all(folder / "after");
    for (const auto& [path, bytes] : files) {
      std::string relative = path.substr(0, 1) + path.substr(2);
      for (char& c : relative) c = c == '\\' ? '/' : static_cast<char>(std::tolower(c));
      WriteHostFile(folder / "after" / relative, bytes);
    }
    WriteHostFile(folder / "events.txt", EventText());
  }
  EXPECT_EQ(files, ExpectedFiles(folder / "after"));
  EXPECT_EQ(EventText(), ReadHostFile(folder / "events.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenRun, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace

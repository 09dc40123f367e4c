// Whole runs on realistic machines: each folder of golden/ holds the drives before the two runs
// (CONFIG.SYS mode, then AUTOEXEC.BAT mode), the files expected after them and the exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/bootmend/bootmend_run.h"

namespace bootmend {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(BRIM_SOURCE_DIR) / "tests/bootmend/golden";

std::string ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// "C/DOS/FORMAT.COM": a drive folder and 8.3 names below it.
bool IsDosPath(const std::string& path) {
  const size_t slash = path.find('/');
  if (slash != 1) return false;
  size_t start = slash + 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part = std::string_view(path).substr(start, end - start);
    const size_t dot = part.find('.');
    const size_t base = std::min(dot, part.size());
    const size_t ext = dot == std::string_view::npos ? 0 : part.size() - dot - 1;
    if (base == 0 || base > 8 || ext > 3 || part.find('.', base + 1) != std::string_view::npos) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

// Every DOS file below a folder by its upper-cased path relative to it.
using Tree = std::map<std::string, std::string>;
Tree ReadTree(const fs::path& root) {
  Tree tree;
  if (!fs::exists(root)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = test::UpperName(fs::relative(entry.path(), root).generic_string());
    if (!IsDosPath(name)) continue;  // the emulated PC's own bookkeeping
    tree[name] = ReadHostFile(entry.path());
  }
  return tree;
}

// What the drives must hold: the files before, with the expected ones added or replaced.
Tree ExpectedTree(const fs::path& golden) {
  Tree tree = ReadTree(golden / "before");
  for (auto& [name, bytes] : ReadTree(golden / "after")) tree[name] = bytes;
  return tree;
}

void ExpectTree(const Tree& actual, const Tree& expected) {
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      ADD_FAILURE() << name << " is missing";
    } else {
      EXPECT_EQ(found->second, bytes) << name;
    }
  }
  for (const auto& [name, bytes] : actual) {
    if (!expected.contains(name)) ADD_FAILURE() << name << " should not exist";
  }
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The PATH lines of an AUTOEXEC.BAT, upper-cased (a fresh PATH line is moved to the head
// upper-cased by the next run).
std::vector<std::string> PathLines(const std::string& autoexec) {
  std::vector<std::string> lines;
  std::istringstream in(autoexec);
  for (std::string line; std::getline(in, line);) {
    std::string upper = line;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.starts_with("PATH") || upper.starts_with("SET PATH")) lines.push_back(upper);
  }
  return lines;
}

class GoldenTest : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, RunsMatchTheExpectedFiles) {
  const fs::path golden = kGolden / GetParam();
  TempMachine machine;
  test::UseDrives(machine, golden / "before");
  std::vector<std::string> args = Words(ReadHostFile(golden / "args"));
  const std::vector<std::string> exits = Words(ReadHostFile(golden / "exit"));
  ASSERT_EQ(exits.size(), 2u);

  const test::Ending config = test::RunBootmend(args);
  std::vector<std::string> autoexecArgs = args;
  autoexecArgs.insert(autoexecArgs.begin(), "a");
  const test::Ending autoexec = test::RunBootmend(autoexecArgs);
  EXPECT_EQ(config.exitCode, std::stoi(exits[0]));
  EXPECT_EQ(autoexec.exitCode, std::stoi(exits[1]));
  EXPECT_EQ(config.console + autoexec.console, "");
  ExpectTree(ReadTree(machine.Host()), ExpectedTree(golden));

  // A second run finds its own work done: CONFIG.SYS stays as it is and no PATH directory is
  // added again.
  const Tree first = ReadTree(machine.Host());
  EXPECT_EQ(test::RunBootmend(args).exitCode, 1);
  test::RunBootmend(autoexecArgs);
  const Tree second = ReadTree(machine.Host());
  EXPECT_EQ(second.at("C/CONFIG.SYS"), first.at("C/CONFIG.SYS"));
  EXPECT_EQ(second.at("C/CONFIG.CHG"), "");
  EXPECT_EQ(PathLines(second.at("C/AUTOEXEC.BAT")), PathLines(first.at("C/AUTOEXEC.BAT")));
  EXPECT_EQ(second.at("C/AUTOEXEC.SAV"), first.at("C/AUTOEXEC.BAT"));
}

std::vector<std::string> GoldenCases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGolden)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Machines, GoldenTest, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace bootmend

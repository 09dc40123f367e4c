// -Q on three machine files: the console transcript matches the expected file line for line,
// and the run ends with 255 before anything of the container is read.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "meridune/script/command_line.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/engine/start_engine.h"
#include "platform/program.h"
#include "tests/support/machine_fixture.h"

using namespace meridune;

namespace {

// Splits at "\n" only: a final newline adds no empty last line, so "a\nb\n" gives two lines, while
// a "\r" would stay at the end of its line and count in the comparison.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

using DiagnosticRun = MachineFile;

TEST_F(DiagnosticRun, TranscriptsMatchTheExpectedFiles) {
  const std::string dir = std::string(BRIM_SOURCE_DIR) + "/tests/system/";
  for (const char* name : {"dos5_network", "dos300", "digicard"}) {
    std::string error;
    ASSERT_TRUE(pc::machine::LoadMachineFile(dir + "machines/" + name + ".toml", error)) << error;
    BringUp();
    // The three machines run in one test body, so the records a run may fill are put back by hand
    // before the next one.
    StartupWords = StartupWordsRecord{};
    ScriptSources = ScriptSourcesRecord{};
    ScriptPosition = ScriptPositionRecord{};
    std::string console;
    // Stays -1 when StartEngine returns instead of throwing ProgramEnd, which the check for 255
    // then reports.
    int exitCode = -1;
    pc::dos::SetConsoleSink([&](std::string_view text) { console += text; });
    try {
      StartEngine(std::vector<std::string>{"C:\\INSTALL.EXE", "-Q"});
    } catch (const pc::ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    // The sink holds a reference to this round's console string, so it has to be detached before
    // that string goes out of scope.
    pc::dos::SetConsoleSink({});
    pc::dos::SetCriticalErrorHandler({});
    EXPECT_EQ(exitCode, 255) << name;
    std::vector<std::string> got = Lines(console);
    std::vector<std::string> want = Lines(FileText(dir + "expected/" + name + ".txt"));
    // Runs to the longer of the two transcripts, so surplus lines on either side are reported too.
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
      EXPECT_EQ(i < got.size() ? got[i] : "<none>", i < want.size() ? want[i] : "<none>")
          << name << " line " << i + 1;
    }
  }
}

}  // namespace

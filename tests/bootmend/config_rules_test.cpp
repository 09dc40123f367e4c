/*
 * Checks the CONFIG.SYS rules line by line against a writer in memory, which collects the new file
 * and the change list as two strings. Old lines go through ConfigLine one at a time, and the
 * ConfigFlags passed along remember which settings were seen; AddMissingConfigLines must come last
 * with the same flags, because it appends only what they lack. WriteFreshConfig stands apart and
 * needs no old lines. The failure tests make one numbered write fail and compare the message and
 * exit code with which the run ends.
 */
#include "tools/bootmend/config_rules.h"

#include <gtest/gtest.h>

#include "tests/bootmend/memory_writer.h"

namespace bootmend {
namespace {

using test::MemoryWriter;
using test::RunToEnd;

// The blanks bring the new text under the old one, which follows the longer "Changed Line From: ".
const std::string kTo = "To:                ";

// An empty `changeList` means the line is copied without a report; an empty `newFile` means it is
// dropped. `name` becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct LineCase {
  const char* name;
  bool b486;
  const char* line;
  const char* newFile;
  std::string changeList;
};

class ConfigLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ConfigLineTest, RewritesOneLine) {
  const LineCase& c = GetParam();
  MemoryWriter writer;
  ConfigFlags flags;
  Options options;
  options.b486 = c.b486;
  ConfigLine(options, flags, c.line, writer);
  EXPECT_EQ(writer.newFile, c.newFile);
  EXPECT_EQ(writer.changeList, c.changeList);
  // Rewriting or deleting a line does not ask for a reboot; only appended lines do, as
  // MissingLinesAppendedOnLinesOfTheirOwn shows.
  EXPECT_FALSE(flags.bReboot);
}

// Both arguments must bring their own line end, since only the two that close the entry are added
// here. An entry thus ends in two empty lines.
std::string Changed(const std::string& from, const std::string& to) {
  return "Changed Line From: " + from + kTo + to + "\n\n";
}

// FILES is forced to exactly 50, so 30 goes up and 99 comes down. BUFFERS is only a minimum, 40
// or, with b486, 5: 45,8 stays whole, while 20 is raised to 40 without b486 and kept with it. The
// number is read up to the first other character, so 50abc counts as 50. An unterminated line is
// copied as it is but gets a line end once it is rebuilt.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConfigLineTest,
    testing::Values(
        LineCase{"FilesRaised", false, "files=30\n", "FILES=50\n", Changed("files=30\n", "FILES=50\n")},
        LineCase{"FilesKeepsLeadingBlanks", false, "  files = 30\n", "  FILES=50\n",
                 Changed("  files = 30\n", "  FILES=50\n")},
        LineCase{"FilesLowered", false, "FILES=99\n", "FILES=50\n", Changed("FILES=99\n", "FILES=50\n")},
        LineCase{"FilesFiftyCopied", false, "Files=50\n", "Files=50\n", ""},
        LineCase{"FilesFiftyWithTail", false, "FILES=50abc\n", "FILES=50abc\n", ""},
        LineCase{"FilesNoNumber", false, "FILES=\n", "FILES=50\n", Changed("FILES=\n", "FILES=50\n")},
        // The secondary count after the comma is dropped: the suite wants the plain form.
        LineCase{"BuffersSecondaryDropped", false, "BUFFERS=20,4\n", "BUFFERS=40\n",
                 Changed("BUFFERS=20,4\n", "BUFFERS=40\n")},
        LineCase{"BuffersHighKept", false, "buffers=45,8\n", "buffers=45,8\n", ""},
        LineCase{"Buffers486Raised", true, "BUFFERS=3\n", "BUFFERS=5\n", Changed("BUFFERS=3\n", "BUFFERS=5\n")},
        LineCase{"Buffers486Kept", true, "BUFFERS=20\n", "BUFFERS=20\n", ""},
        LineCase{"SmartdrvDeviceDropped", false, "device=c:\\windows\\smartdrv.exe /double_buffer\n", "",
                 "Deleted Line: device=c:\\windows\\smartdrv.exe /double_buffer\n\n\n"},
        LineCase{"SmartdrvDevicehighKept", false, "DEVICEHIGH=C:\\DOS\\SMARTDRV.EXE\n",
                 "DEVICEHIGH=C:\\DOS\\SMARTDRV.EXE\n", ""},
        LineCase{"HimemKept", false, "DEVICE = C:\\DOS\\HIMEM.SYS\n", "DEVICE = C:\\DOS\\HIMEM.SYS\n", ""},
        LineCase{"RemarkKept", false, "REM FILES=10\n", "REM FILES=10\n", ""},
        LineCase{"NoEqualsKept", false, "  break on \t\n", "  break on \t\n", ""},
        LineCase{"UnterminatedCopiedAsRead", false, "SHELL=C:\\COMMAND.COM /P", "SHELL=C:\\COMMAND.COM /P", ""},
        LineCase{"UnterminatedRebuiltGetsLineEnd", false, "FILES=20", "FILES=50\n",
                 Changed("FILES=20\n", "FILES=50\n")}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// BUFFERS=99 is above the minimum and FILES=50 already right, so neither is rewritten; both must
// still be marked as seen, or a second copy would be appended.
TEST(ConfigRules, SeenLinesCountWhateverTheirValue) {
  MemoryWriter writer;
  ConfigFlags flags;
  ConfigLine({}, flags, "FILES=50\n", writer);
  ConfigLine({}, flags, "BUFFERS=99\n", writer);
  AddMissingConfigLines({}, flags, writer);
  EXPECT_EQ(writer.newFile, "FILES=50\nBUFFERS=99\n");
  EXPECT_EQ(writer.changeList, "");
  EXPECT_FALSE(flags.bReboot);
}

TEST(ConfigRules, MissingLinesAppendedOnLinesOfTheirOwn) {
  MemoryWriter writer;
  ConfigFlags flags;
  Options options;
  options.b486 = true;
  // The line has no line end, so one must be written before FILES=50, or the two would run
  // together. The change list does not mention it.
  ConfigLine(options, flags, "DEVICE=C:\\DOS\\HIMEM.SYS", writer);
  AddMissingConfigLines(options, flags, writer);
  EXPECT_EQ(writer.newFile, "DEVICE=C:\\DOS\\HIMEM.SYS\nFILES=50\nBUFFERS=5\n");
  EXPECT_EQ(writer.changeList, "Added Line: FILES=50\n\n\nAdded Line: BUFFERS=5\n\n\n");
  EXPECT_TRUE(flags.bReboot);
}

TEST(ConfigRules, FreshConfig) {
  for (bool b486 : {false, true}) {
    MemoryWriter writer;
    Options options;
    options.b486 = b486;
    WriteFreshConfig(options, writer);
    EXPECT_EQ(writer.newFile,
              std::string("DEVICE=HIMEM.SYS\nFILES=50\n") + (b486 ? "BUFFERS=5\n" : "BUFFERS=40\n"));
  }
}

// `failAt` counts the writes from 0, those to the new file and to the change list together.
struct FailCase {
  const char* line;  // one old line, or "" for the lines added at the end
  int failAt;
  const char* console;
  int exitCode;
};

// A rewritten line takes two writes, first the new file and then the change list. A dropped line
// makes only the second, so its write 0 is already the change list. Without old lines, writes 0
// and 1 belong to FILES and write 2 starts BUFFERS. A failed change list gives 2 after a rewrite
// but 255 after a deletion or an addition.
TEST(ConfigRules, FailedWritesNameTheirLine) {
  const FailCase cases[] = {
      {"BREAK=ON\n", 0, "bootmend.exe: Error in fputs() of config.sys line", 2},
      {"FILES=5\n", 0, "bootmend.exe: Error in fputs() of FILES=50 line ", 2},
      {"FILES=5\n", 1, "bootmend.exe: error in fputs() of C:\\TEST.CHG", 2},
      {"BUFFERS=5\n", 0, "bootmend.exe: Error in fputs() of BUFFERS=40 line", 2},
      {"DEVICE=SMARTDRV.EXE\n", 0, "bootmend.exe: error in fputs() of C:\\TEST.CHG", 255},
      {"", 0, "bootmend.exe: Error in adding FILES=50 to config.sys", 2},
      {"", 1, "bootmend.exe: error in fputs() of C:\\TEST.CHG", 255},
      {"", 2, "bootmend.exe: Error in adding BUFFERS=40 to config.sys", 2},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " write " + std::to_string(c.failAt));
    MemoryWriter writer;
    writer.failAt = c.failAt;
    ConfigFlags flags;
    const auto ending = RunToEnd([&] {
      if (*c.line) {
        ConfigLine({}, flags, c.line, writer);
      } else {
        AddMissingConfigLines({}, flags, writer);
      }
    });
    // A failed write has to end the run; if the rule simply returned, there would be no ending to
    // compare.
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->console, std::string(c.console) + "\r\n");
    EXPECT_EQ(ending->exitCode, c.exitCode);
  }
}

// A fresh file has no change list, so there is one write for each line and `failAt` is also the
// index of the line named in the message.
TEST(ConfigRules, FreshConfigFailedWrites) {
  const char* lines[] = {"DEVICE=HIMEM.SYS", "FILES=50", "BUFFERS=40"};
  for (int failAt = 0; failAt < 3; ++failAt) {
    MemoryWriter writer;
    writer.failAt = failAt;
    const auto ending = RunToEnd([&] { WriteFreshConfig({}, writer); });
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->console,
              "bootmend.exe: Error in adding " + std::string(lines[failAt]) + " to config.sys\r\n");
    EXPECT_EQ(ending->exitCode, 2);
  }
}

}  // namespace
}  // namespace bootmend

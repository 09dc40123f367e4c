// ExamineTextFile and the functions that read the examined file, run as scripts use them: the
// file examined by the command, the value assigned to a command-line slot.
#include "meridune/system/text_file_examination.h"

#include <gtest/gtest.h>

#include "tests/support/run_fixture.h"
#include "tests/support/example_system_files.h"
#include "tests/support/temp_machine.h"

namespace meridune::test {
namespace {

class TextFileExamination : public RunTest {
 protected:
  TempMachine machine_;

  void SetUp() override {
    RunTest::SetUp();
    ExaminedTextFile = ExaminedTextFileRecord{};
    WriteExampleSystemFiles(machine_);
  }
  void TearDown() override {
    ForgetTextFile();
    RunTest::TearDown();
  }

  // The text that "[COMMANDLINE1] := expression" assigns after ExamineTextFile of file, or
  // "error n" when the run ends with script error n.
  std::string Value(const std::string& file, const std::string& expression) {
    CommandLineSlots = {};
    console.clear();
    Run({"ExamineTextFile " + file, "[COMMANDLINE1] := " + expression, "EndScript"});
    std::string shown = ShownError();
    if (!shown.empty()) return "error " + std::to_string(std::stoi(shown.substr(0, 4)) - 2000);
    return CommandLineSlots[1];
  }
  // The number form, on the file that the last Value examined.
  static std::string Number(const std::string& expression) {
    std::int32_t number = -1;
    if (!EvaluateLineNumberFunction(expression, number)) return "not a function";
    return std::to_string(number);
  }
};

struct TextCase {
  const char* file;
  const char* expression;
  const char* value;
};

TEST_F(TextFileExamination, TextForms) {
  const TextCase cases[] = {
      {"C:\\CONFIG.SYS", "Line 1", "DEVICE=C:\\DOS\\HIMEM.SYS"},
      {"C:\\CONFIG.SYS", "line 7", "SHELL=C:\\COMMAND.COM /P /E:512"},  // blanks collapsed
      {"C:\\CONFIG.SYS", "Line 9", ""},   // past the end
      {"C:\\CONFIG.SYS", "Line 0", ""},   // as an assignment has it: no error
      {"C:\\CONFIG.SYS", "Line x", ""},
      // DOS applies the last FILES line; a REM line sets nothing; FILESHIGH is another name.
      {"C:\\CONFIG.SYS", "SettingFor FILES", "30"},
      {"C:\\CONFIG.SYS", "SettingFor buffers", "15"},
      {"C:\\CONFIG.SYS", "SettingFor SHELL", "C:\\COMMAND.COM /P /E:512"},
      {"C:\\CONFIG.SYS", "SettingFor STACKS", ""},
      {"C:\\CONFIG.SYS", "SettingFor", "SettingFor"},  // no argument: ordinary text
      {"C:\\CONFIG.SYS", "SettingFor A=B", "error 200"},
      {"C:\\AUTOEXEC.BAT", "SettingFor SET PATH", "C:\\DOS"},
      {"C:\\AUTOEXEC.BAT", "Line 4", "PATH C:\\DOS;C:\\BIN"},
      {"C:\\WIN.INI", "SettingFor run", "clock.exe"},
      {"C:\\WIN.INI", "SettingFor load", ""},
      {"C:\\WIN.INI", "Line 6", "Wallpaper=(None)"},
      {"C:\\WIN.INI", "LineNumberWith (LOAD)", "error 200"},  // a number, not a text
      // The last matching line; it must begin with the first word unless disabled lines count.
      {"C:\\AUTOEXEC.BAT", "LineWith (PATH)", "PATH C:\\DOS;C:\\BIN"},
      {"C:\\AUTOEXEC.BAT", "LineWith (PATH=)", ""},
      {"C:\\AUTOEXEC.BAT", "LineWith (PATH=) IncludeDisabled", "SET PATH=C:\\DOS"},
      {"C:\\AUTOEXEC.BAT", "LineWith(PATH, C:\\BIN)", "PATH C:\\DOS;C:\\BIN"},  // words trimmed
      {"C:\\AUTOEXEC.BAT", "LineWith PROMPT", "PROMPT $p$g"},  // one word without parentheses
      {"C:\\CONFIG.SYS", "LineWith (device, \"himem\")", "DEVICE=C:\\DOS\\HIMEM.SYS"},
      {"C:\\CONFIG.SYS", "LineWith (DEVICE, EMM386)", ""},
      {"C:\\CONFIG.SYS", "LineWith (DEVICE, EMM386) includedisabled", "REM DEVICE=C:\\DOS\\EMM386.EXE"},
      {"C:\\WIN.INI", "LineWith (run) NoInquiry", "run= clock.exe"},
      {"C:\\WIN.INI", "LineWithout (run)", "LineWithout (run)"},
      // Only the whole words are functions.
      {"C:\\CONFIG.SYS", "Lines copied", "Lines copied"},
      {"C:\\CONFIG.SYS", "Linear", "Linear"},
      {"C:\\CONFIG.SYS", "Line", "Line"},
      {"C:\\CONFIG.SYS", "SettingForm FILES", "SettingForm FILES"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Value(c.file, c.expression), c.value) << c.file << ": " << c.expression;
}

TEST_F(TextFileExamination, NumberForms) {
  const TextCase cases[] = {
      {"C:\\CONFIG.SYS", "SettingFor FILES", "30"},
      {"C:\\CONFIG.SYS", "SettingFor BUFFERS", "15"},
      {"C:\\CONFIG.SYS", "SettingFor SHELL", "0"},  // no digits
      {"C:\\CONFIG.SYS", "SettingFor STACKS", "0"},
      {"C:\\CONFIG.SYS", "Line 3", "not a function"},
      {"C:\\CONFIG.SYS", "Settingfor   files", "30"},
      {"C:\\CONFIG.SYS", "LineNumberWith (DEVICE, HIMEM)", "1"},
      {"C:\\CONFIG.SYS", "LineNumberWith (EMM386)", "0"},
      {"C:\\CONFIG.SYS", "LineNumberWith (EMM386) IncludeDisabled", "2"},
      {"C:\\CONFIG.SYS", "LineNumberWith (FILES)", "6"},  // FILESHIGH begins with FILES too
      {"C:\\CONFIG.SYS", "LineNumberWith (SHELL, COMMAND.COM   /P)", "7"},  // the words' blanks collapsed
      {"C:\\CONFIG.SYS", "LineWith (SHELL)", "not a function"},
  };
  for (const TextCase& c : cases) {
    ASSERT_EQ(Value(c.file, "x"), "x");
    EXPECT_EQ(Number(c.expression), c.value) << c.expression;
  }
}

TEST_F(TextFileExamination, SettingNumbersStopAtTheSignedLimit) {
  machine_.Write("C", "BIG.CFG", "FILES=2147483646\r\nBUFFERS=99999999999999999999 lots\r\nSTACKS=007,128\r\n");
  ASSERT_EQ(Value("C:\\BIG.CFG", "x"), "x");
  EXPECT_EQ(Number("SettingFor FILES"), "2147483646");
  EXPECT_EQ(Number("SettingFor BUFFERS"), "2147483647");
  EXPECT_EQ(Number("SettingFor STACKS"), "7");
}

TEST_F(TextFileExamination, LineCounts) {
  const struct {
    const char* what;
    std::string bytes;
    std::uint32_t lines;
  } cases[] = {
      {"three lines", "a\r\nb\r\nc\r\n", 3},
      {"no line end at the end", "a\r\nb", 2},
      {"empty", "", 0},
      {"line feeds only, short", "a\nb\nc\n", 1},
      {"a line of 499 characters", std::string(499, 'x') + "\r\n", 1},
      {"a NUL shortens the step", std::string("ab\0cd\r\nef\r\n", 11), 3},  // "ab", "d", "ef"
  };
  for (const auto& c : cases) {
    machine_.Write("C", "T.TXT", c.bytes);
    ASSERT_EQ(Value("C:\\T.TXT", "x"), "x") << c.what;
    EXPECT_EQ(ExaminedTextFile.LineCount, c.lines) << c.what;
  }
  // A second file replaces the first and its count.
  ASSERT_EQ(Value("C:\\CONFIG.SYS", "x"), "x");
  EXPECT_EQ(ExaminedTextFile.LineCount, 8u);
}

TEST_F(TextFileExamination, LoneCarriageReturnsEndLines) {
  // The byte after a carriage return is passed over only when it is a line feed.
  std::string onDisk;
  while (onDisk.size() <= 10240) onDisk += "line\r";
  const std::string x499(499, 'x');
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"carriage returns only", "a\rbc\rd\r", {"a", "bc", "d"}},
      {"both kinds", "a\rb\r\nc", {"a", "b", "c"}},
      {"an empty line between", "a\r\rb", {"a", "", "b"}},
      {"the 500th byte a carriage return, a line feed after it", x499 + "\r\nz", {x499, "z"}},
      {"the 500th byte a lone carriage return", x499 + "\rz", {x499, "z"}},
      {"read from the disk", onDisk, {"line", "line"}},
  };
  for (const auto& c : cases) {
    machine_.Write("C", "CR.TXT", c.bytes);
    ASSERT_EQ(Value("C:\\CR.TXT", "x"), "x") << c.what;
    for (std::size_t n = 0; n < c.lines.size(); ++n) {
      std::string line;
      GetExaminedLine(line, static_cast<std::int64_t>(n + 1));
      EXPECT_EQ(line, c.lines[n]) << c.what << ", line " << n + 1;
    }
    if (c.bytes != onDisk) EXPECT_EQ(ExaminedTextFile.LineCount, c.lines.size()) << c.what;
  }
  EXPECT_EQ(ExaminedTextFile.InMemory, 0);
  EXPECT_EQ(ExaminedTextFile.LineCount, onDisk.size() / 5);
}

TEST_F(TextFileExamination, LongLinesAndMissingFiles) {
  machine_.Write("C", "LF.TXT", std::string(300, 'a') + "\n" + std::string(300, 'b') + "\n");
  EXPECT_EQ(Value("C:\\LF.TXT", "x"), "error 123");
  machine_.Write("C", "LONG.TXT", std::string(500, 'x') + "\r\n");
  EXPECT_EQ(Value("C:\\LONG.TXT", "x"), "error 123");
  EXPECT_EQ(Value("", "x"), "error 11");

  // A file that cannot be opened: the warning, then nothing is examined.
  pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1559); }, .poll = [] {}});
  EXPECT_EQ(Value("C:\\NONE.TXT", "SettingFor FILES"), "error 133");
  EXPECT_NE(console.find("reading a file C:\\NONE.TXT"), std::string::npos) << console;
  EXPECT_EQ(Value("C:\\NONE.TXT", "Line 1"), "");
}

TEST_F(TextFileExamination, ForgetTextFileEndsTheExamination) {
  Run({"ExamineTextFile C:\\\\CONFIG.SYS", "ForgetTextFile", "ForgetTextFile", "EndScript"});
  EXPECT_EQ(ShownError(), "");
  EXPECT_EQ(ExaminedTextFile.Examined, 0);
  EXPECT_EQ(ExaminedTextFile.LineCount, 0u);
  EXPECT_TRUE(ExaminedTextFile.MemoryCopy.empty());
  EXPECT_EQ(Value("C:\\CONFIG.SYS", "x"), "x") << "the handle was closed and can be had again";
}

// Files up to 10,240 bytes are held in memory, larger ones read where they lie: the answers are
// the same, and a held file does not see later changes.
TEST_F(TextFileExamination, BothStoragePathsGiveTheSameAnswers) {
  auto padded = [](std::size_t size) {
    std::string bytes = kConfigSys;
    while (bytes.size() + 60 < size) bytes += "REM " + std::string(54, '-') + "\r\n";
    bytes += "REM" + std::string(size - bytes.size() - 5, '.') + "\r\n";
    return bytes;
  };
  const char* expressions[] = {"Line 1",           "Line 7",           "Line 170",       "Line 999",
                               "SettingFor FILES", "SettingFor SHELL", "LineWith (REM, EMM)", "LineWith (DEVICE)"};
  std::vector<std::string> answers[2];
  std::uint32_t counts[2] = {};
  for (int i = 0; i < 2; ++i) {
    machine_.Write("C", "PAD.SYS", padded(10240 + static_cast<std::size_t>(i)));
    for (const char* e : expressions) answers[i].push_back(Value("C:\\PAD.SYS", e));
    counts[i] = ExaminedTextFile.LineCount;
    EXPECT_EQ(ExaminedTextFile.InMemory, i == 0 ? 1 : 0);
  }
  EXPECT_EQ(answers[0], answers[1]);
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_EQ(answers[0][4], "30");

  Run({"ExamineTextFile C:\\CONFIG.SYS", "EndScript"});
  machine_.Write("C", "CONFIG.SYS", "FILES=50\r\n");
  std::string line;
  GetExaminedLine(line, 3);
  EXPECT_EQ(line, "FILES=20") << "the copy in memory is what was examined";
}

// The option words after a word list belong to the function: a running Modify block's switches
// stay as they are.
TEST_F(TextFileExamination, OptionWordsLeaveTheModifySwitchesAlone) {
  SystemFileEditState.IncludeDisabled = 0;
  SystemFileEditState.Quietly = 1;
  SystemFileEditState.BackupWanted = 1;
  SystemFileEditState.CloneFile = 1;
  EXPECT_EQ(Value("C:\\AUTOEXEC.BAT", "LineWith (PATH=) NoInquiry IncludeDisabled NoBackup NoClone"), "SET PATH=C:\\DOS");
  EXPECT_EQ(SystemFileEditState.NoInquiry, 0);
  EXPECT_EQ(SystemFileEditState.IncludeDisabled, 0);
  EXPECT_EQ(SystemFileEditState.Quietly, 1);
  EXPECT_EQ(SystemFileEditState.BackupWanted, 1);
  EXPECT_EQ(SystemFileEditState.CloneFile, 1);
}

TEST_F(TextFileExamination, WordListMatching) {
  const struct {
    const char* line;
    std::vector<std::string> words;
    bool includeDisabled;
    bool matches;
  } cases[] = {
      {"PATH C:\\DOS;C:\\BIN", {"PATH"}, false, true},
      {"SET PATH=C:\\DOS", {"PATH"}, false, false},
      {"SET PATH=C:\\DOS", {"PATH"}, true, true},
      {"  device=c:\\dos\\himem.sys   /testmem:off", {"DEVICE", "HIMEM"}, false, true},
      {"REM DEVICE=HIMEM.SYS", {"HIMEM"}, false, false},
      {"REM DEVICE=HIMEM.SYS", {"HIMEM"}, true, true},
      {"DEVICE=EMM386.EXE", {"DEVICE", "HIMEM"}, false, false},
      {"SHELL=C:\\COMMAND.COM    /P", {"SHELL", "COMMAND.COM /P"}, false, true},
      {"anything", {}, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineMatchesWords(c.line, c.words, c.includeDisabled), c.matches) << c.line;
}

}  // namespace
}  // namespace meridune::test

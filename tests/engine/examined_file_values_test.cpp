// The examined text file read through assignments and expanded values, as scripts read it.
#include <gtest/gtest.h>

#include "meridune/script/variables.h"
#include "meridune/system/text_file_examination.h"
#include "tests/support/example_system_files.h"
#include "tests/support/values_fixture.h"

namespace meridune::test {
namespace {

// Runs assignments and expanded text against the text file examined last, a record that lives
// outside the fixture. SetUp clears the record and writes example system files to the emulated
// machine; ExamineTextFile then picks one file, and the functions in the script text take their
// answers from it. TearDown forgets the file, so nothing examined here carries over into another
// test.
class ExaminedFileValues : public ValuesTest {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    ExaminedTextFile = ExaminedTextFileRecord{};
    WriteExampleSystemFiles(machine);
  }
  void TearDown() override {
    ForgetTextFile();
    ValuesTest::TearDown();
  }

  // The variable's text after "variable := expression" on the examined file, or the error.
  std::string Assigned(const char* file, const std::string& variable, const std::string& expression) {
    // An empty file name keeps whatever was examined before, so a test can examine once and assign
    // several times, or assign with nothing examined.
    if (*file) ExamineTextFile(file);
    const std::string error = Assign(variable + " := " + expression);
    if (!error.empty()) return "error " + error;
    // GetVariableText works in place: value goes in as the variable's name and comes back as its
    // text.
    std::string value = variable;
    GetVariableText(value);
    return value;
  }
};

TEST_F(ExaminedFileValues, AssignmentsOfEachForm) {
  // Line numbers outside the file, 0 and 99, give empty text and no error. SettingFor SHELL yields
  // the whole command with its switches in [D] but 0 in [N].
  const struct {
    const char* file;
    const char* variable;
    const char* expression;
    const char* value;
  } cases[] = {
      {"C:\\CONFIG.SYS", "[T]", "Line 7", "SHELL=C:\\COMMAND.COM /P /E:512"},
      {"C:\\CONFIG.SYS", "[T]", "Line 0", ""},
      {"C:\\CONFIG.SYS", "[T]", "Line 99", ""},
      {"C:\\CONFIG.SYS", "[T]", "SettingFor FILES", "30"},
      {"C:\\CONFIG.SYS", "[N]", "SettingFor FILES", "30"},
      {"C:\\CONFIG.SYS", "[N]", "SettingFor SHELL", "0"},
      {"C:\\CONFIG.SYS", "[D]", "SettingFor SHELL", "C:\\COMMAND.COM /P /E:512"},
      {"C:\\AUTOEXEC.BAT", "[T]", "Line 4", "PATH C:\\DOS;C:\\BIN"},
      {"C:\\WIN.INI", "[T]", "SettingFor Wallpaper", "(None)"},
      {"C:\\WIN.INI", "[T]", "Lines copied", "Lines copied"},
      {"C:\\WIN.INI", "[N]", "LineNumberWith (LOAD)", "2"},
      {"C:\\CONFIG.SYS", "[T]", "LineWith (SHELL, COMMAND.COM   /P)", ""},  // a LineWith word keeps its blanks
      {"C:\\CONFIG.SYS", "[N]", "LineNumberWith (SHELL, COMMAND.COM   /P)", "7"},
  };
  for (const auto& c : cases) {
    // Called again on top of the framework's own call, so each row starts from a blank record and
    // freshly written files.
    SetUp();
    EXPECT_EQ(Assigned(c.file, c.variable, c.expression), c.value) << c.file << ": " << c.expression;
  }
}

// The words are expanded before they are upper-cased, and the expanded first word is the one a
// line must begin with.
TEST_F(ExaminedFileValues, WordsAreExpandedThenUpperCased) {
  ExamineTextFile("C:\\CONFIG.SYS");
  ASSERT_EQ(Assign("[T] := device"), "");
  EXPECT_EQ(Assigned("", "[T]", "LineWith ([T], himem)"), "DEVICE=C:\\DOS\\HIMEM.SYS");
  ASSERT_EQ(Assign("[T] := emm386"), "");
  EXPECT_EQ(Assigned("", "[N]", "LineNumberWith ([T]) IncludeDisabled"), "2");
}

TEST_F(ExaminedFileValues, PathLineNumber) {
  ExamineTextFile("C:\\AUTOEXEC.BAT");
  EXPECT_EQ(Expanded("PATHLINENUMBER PATHLINENUMBER"), "4 4");
  machine.Write("C", "P.BAT", "REM\r\nX\r\nPATH=C:\\A\r\nX\r\nX\r\nX\r\n@ path c:\\b\r\nSET PATH=A=B\r\n");
  ExamineTextFile("C:\\P.BAT");
  EXPECT_EQ(Expanded("PATHLINENUMBER"), "7");
  ForgetTextFile();
  EXPECT_EQ(Expanded("PATHLINENUMBER"), "0");
}

TEST_F(ExaminedFileValues, NothingExamined) {
  EXPECT_EQ(Assigned("", "[T]", "Line 3"), "") << "Line is empty, as everywhere";
  // Unlike Line, these lookups need an examined file and stop with error 2133 without one, whether
  // the target is [T] or [N].
  EXPECT_EQ(Assigned("", "[T]", "SettingFor FILES"), "error 2133");
  EXPECT_EQ(Assigned("", "[N]", "SettingFor FILES"), "error 2133");
  EXPECT_EQ(Assigned("", "[T]", "LineWith (PATH)"), "error 2133");
  EXPECT_EQ(Assigned("", "[N]", "LineNumberWith (PATH)"), "error 2133");
}

TEST_F(ExaminedFileValues, TextLineCount) {
  ExamineTextFile("C:\\CONFIG.SYS");
  EXPECT_EQ(Expanded("TEXTLINECOUNT lines"), "8 LINES");
  ExamineTextFile("C:\\WIN.INI");
  EXPECT_EQ(Expanded("TEXTLINECOUNT"), "6");
  ForgetTextFile();
  EXPECT_EQ(Expanded("TEXTLINECOUNT"), "0");
}

}  // namespace
}  // namespace meridune::test

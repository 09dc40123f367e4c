// Each operation of a Modify block through the real edit pass: the file before, the operation
// line, the file after (or the script error, with the file left as it was).
#include <gtest/gtest.h>

#include "meridune/script/compiler.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_level.h"
#include "meridune/system/edit_line_tests.h"
#include "meridune/system/edit_lines.h"
#include "meridune/system/edit_operations.h"
#include "tests/support/script_fixture.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

// One row of the table below. Texts are written with bare \n, since FileAfter turns them into DOS
// text itself. A row that expects an error can leave the after text empty, because the file is
// then compared with the before text.
struct OperationCase {
  const char* name;
  const char* file;  // on C:, "CONFIG.SYS" edits as CONFIG.SYS
  std::string before;
  std::vector<std::string> operations;
  std::string after;  // the file afterwards; unchanged after an error
  // The script error less 2000: 200 stands for error 2200 and 10 for 2010. With 0 the script must
  // run to its end with exit code 0.
  int error = 0;
};

// The machine, the keys and the screen checks come from FileServicesTest, the row from
// WithParamInterface. GoogleTest makes a new fixture object for each row, so rows can be added or
// moved without regard to their neighbours.
class EditOperationsTest : public FileServicesTest, public ::testing::WithParamInterface<OperationCase> {};

// Puts a carriage return before each \n without looking at what is already there: "1\n" becomes
// "1\r\n", but "1\r\n" would become "1\r\r\n". Row texts must therefore hold no carriage returns
// of their own.
std::string Dos(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Wraps the row's operations in a small script, compiles and runs it, then compares the file on
// the machine byte by byte. The operations are thus tested together with the parsing of their
// lines, the load and the save.
TEST_P(EditOperationsTest, FileAfter) {
  const OperationCase& c = GetParam();
  // The file is written even when the before text is empty. The rows named "a new file" therefore
  // start from a file of no bytes, and their expected text shows that no empty line is left over
  // from it.
  machine->Write("C", c.file, Dos(c.before));
  // The row without a PATH line needs this value: its new line starts from the machine's PATH,
  // giving PATH=C:\DOS;C:\TOOLS. Changing it here means changing that row.
  machine->Configure([](pc::machine::MachineConfig& m) { m.environment = {{"PATH", "C:\\DOS"}}; });
  std::vector<std::string> lines{std::string("ModifyTextFile C:\\") + c.file + " Quietly NoBackup NoInquiry"};
  // Operations run in the order given and share one edit pass, so a later one sees what the
  // earlier ones did. The row with InSection [windows] and then InSection [] relies on this.
  lines.insert(lines.end(), c.operations.begin(), c.operations.end());
  lines.insert(lines.end(), {"EndModifyTextFile", "EndScript Quietly"});
  // CompileScript and RunScript take no arguments; the script reaches them through this global, so
  // it has to be set before either is called.
  ScriptPosition.ListHead = test::BuildList(lines);
  // Rows that expect an error must compile as well, as their error is looked for in the run.
  // ASSERT stops here, with the console text as the message, because running a script that failed
  // to compile would say nothing about the operation.
  ASSERT_EQ(ExitCodeOf([] { CompileScript(); }), -1) << console_;
  // Queued before the run, because an error message comes up inside RunScript and the test gets no
  // chance to press a key there.
  Keys({kEnterWord});
  const int exitCode = ExitCodeOf([] { RunScript(); });
  if (c.error) {
    EXPECT_EQ(exitCode, 31);
    // The number is searched for as text on the screen, for example "2122" for DeleteLine 0.
    EXPECT_GE(WaitShowing(std::to_string(2000 + c.error)), 0);
    EXPECT_EQ(machine->Read("C", c.file), Dos(c.before));
  } else {
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(machine->Read("C", c.file), Dos(c.after));
  }
  // The edit list is global and can outlive the script, so it is emptied before the next row.
  FreeEditLines();
}

// The first line is in lower case and has a switch at its end, so a match on (DEVICE, HIMEM) shows
// that case is ignored and the whole line is replaced. The second differs by its REM: it must stay
// as it is unless IncludeDisabled is given.
const std::string kConfig = "device=c:\\dos\\himem.sys /testmem:off\nREM DEVICE=C:\\DOS\\HIMEM.SYS\nFILES=20\n";
// The empty line before each following header matters. An addition at the end of [windows] goes
// after run= and before that empty line, not directly above [desktop].
const std::string kIni = "[boot]\nshell=progman.exe\n\n[windows]\nload=\nrun=\n\n[desktop]\nwall=0\n";

// Limits behind some rows: buffers are held to 1 through 99, so 150 gives 99, and 3000 files give
// 255. In the over-long PATH rows the line has 8 + 110 = 118 characters. C:\TOOLS with its
// semicolon makes it 127, which already brings the warning; C:\MORE makes it 135 and must not
// bring a second one. The warning goes above the PATH line, or below it when that is the last line
// of the file.
INSTANTIATE_TEST_SUITE_P(
    Operations, EditOperationsTest,
    ::testing::Values(
        // AddOrChangeLineWith
        OperationCase{"change a matching line", "CONFIG.SYS", kConfig,
                      {"AddOrChangeLineWith (DEVICE, HIMEM) \"DEVICE=C:\\DOS\\HIMEM.SYS\" At Beginning"},
                      "DEVICE=C:\\DOS\\HIMEM.SYS\nREM DEVICE=C:\\DOS\\HIMEM.SYS\nFILES=20\n"},
        OperationCase{"IncludeDisabled enables the remark", "CONFIG.SYS", kConfig,
                      {"AddOrChangeLineWith (DEVICE, HIMEM) \"DEVICE=C:\\DOS\\HIMEM.SYS\" At Beginning IncludeDisabled"},
                      "DEVICE=C:\\DOS\\HIMEM.SYS\nDEVICE=C:\\DOS\\HIMEM.SYS\nFILES=20\n"},
        OperationCase{"no match, at the beginning", "CONFIG.SYS", "FILES=20\n\n\n",
                      {"AddOrChangeLineWith (DEVICE, HIMEM) \"DEVICE=HIMEM.SYS\" At Beginning"},
                      "DEVICE=HIMEM.SYS\nFILES=20\n\n\n"},
        OperationCase{"no match, at the end: before the trailing empty lines", "CONFIG.SYS", "FILES=20\n\n\n",
                      {"AddOrChangeLineWith (DEVICE, HIMEM) \"DEVICE=HIMEM.SYS\" At End"},
                      "FILES=20\nDEVICE=HIMEM.SYS\n\n\n"},
        OperationCase{"a new file", "NEW.INI", "", {"AddOrChangeLineWith (A=) \"A=1\" At End"}, "A=1\n"},
        OperationCase{"an empty word list", "CONFIG.SYS", kConfig, {"AddOrChangeLineWith () \"X\" At End"}, "", 200},
        OperationCase{"an empty first word", "CONFIG.SYS", kConfig, {"AddOrChangeLineWith ( , X) \"X\" At End"}, "",
                      200},
        OperationCase{"no position", "CONFIG.SYS", kConfig, {"AddOrChangeLineWith (X) \"X\""}, "", 200},
        OperationCase{"no quote", "CONFIG.SYS", kConfig, {"AddOrChangeLineWith (X) X At End"}, "", 200},
        OperationCase{"in a section, at its end before the next header", "WIN.INI", kIni,
                      {"InSection [windows]", "AddOrChangeLineWith (device=) \"device=vga.drv\" At End"},
                      "[boot]\nshell=progman.exe\n\n[windows]\nload=\nrun=\ndevice=vga.drv\n\n[desktop]\nwall=0\n"},
        OperationCase{"in a section, a matching line", "WIN.INI", kIni,
                      {"InSection [windows]", "AddOrChangeLineWith (run=) \"run=calc.exe\" At Beginning"},
                      "[boot]\nshell=progman.exe\n\n[windows]\nload=\nrun=calc.exe\n\n[desktop]\nwall=0\n"},
        OperationCase{"InSection [] is the whole file again", "WIN.INI", kIni,
                      {"InSection [windows]", "InSection []", "AddOrChangeLineWith (wall=) \"wall=1\" At End"},
                      "[boot]\nshell=progman.exe\n\n[windows]\nload=\nrun=\n\n[desktop]\nwall=1\n"},
        OperationCase{"a missing section is made at the end", "WIN.INI", "[boot]\nshell=x\n",
                      {"InSection [fonts]", "AddOrChangeLineWith (arial=) \"arial=arial.fon\" At End"},
                      "[boot]\nshell=x\n[fonts]\narial=arial.fon\n"},
        OperationCase{"InSection without brackets", "WIN.INI", kIni, {"InSection windows"}, "", 102},
        // AddPathComponent
        OperationCase{"at the end", "AUTOEXEC.BAT", "PATH C:\\DOS\n", {"AddPathComponent C:\\TOOLS At End"},
                      "PATH C:\\DOS;C:\\TOOLS\n"},
        OperationCase{"at the beginning of SET PATH=", "AUTOEXEC.BAT", "SET PATH=C:\\DOS\n",
                      {"AddPathComponent C:\\TOOLS At Beginning"}, "SET PATH=C:\\TOOLS;C:\\DOS\n"},
        OperationCase{"at the beginning after '= '", "AUTOEXEC.BAT", "PATH = C:\\DOS\n",
                      {"AddPathComponent C:\\TOOLS At Beginning"}, "PATH = C:\\TOOLS;C:\\DOS\n"},
        OperationCase{"the earlier PATH line when the last has it", "AUTOEXEC.BAT",
                      "PATH C:\\DOS\nPATH C:\\TOOLS\n", {"AddPathComponent c:\\tools\\ At End"},
                      "PATH C:\\DOS;c:\\tools\\\nPATH C:\\TOOLS\n"},
        OperationCase{"a longer name is another directory", "AUTOEXEC.BAT", "PATH C:\\DOSX\n",
                      {"AddPathComponent C:\\DOS At End"}, "PATH C:\\DOSX;C:\\DOS\n"},
        OperationCase{"present in another case: nothing", "AUTOEXEC.BAT", "PATH C:\\DOS;C:\\TOOLS\n",
                      {"AddPathComponent c:\\tools At End"}, "PATH C:\\DOS;C:\\TOOLS\n"},
        OperationCase{"ATOOLS is taken for the position", "AUTOEXEC.BAT", "PATH C:\\DOS\n",
                      {"AddPathComponent ATOOLS At End"}, "", 200},
        OperationCase{"no position", "AUTOEXEC.BAT", "PATH C:\\DOS\n", {"AddPathComponent C:\\TOOLS"}, "", 200},
        OperationCase{"no PATH line: the master PATH", "AUTOEXEC.BAT", "@ECHO OFF\n",
                      {"AddPathComponent C:\\TOOLS At End"}, "@ECHO OFF\nPATH=C:\\DOS;C:\\TOOLS\n"},
        OperationCase{"an over-long PATH gets one warning", "AUTOEXEC.BAT", "PATH C:\\" + std::string(110, 'D') + "\nREM\n",
                      {"AddPathComponent C:\\TOOLS At End", "AddPathComponent C:\\MORE At End"},
                      std::string(PathLengthWarning) + "PATH C:\\" + std::string(110, 'D') + ";C:\\TOOLS;C:\\MORE\nREM\n"},
        OperationCase{"the warning after a PATH that is the last line", "AUTOEXEC.BAT",
                      "PATH C:\\" + std::string(110, 'D') + "\n", {"AddPathComponent C:\\TOOLS At End"},
                      "PATH C:\\" + std::string(110, 'D') + ";C:\\TOOLS\n" + std::string(PathLengthWarning)},
        OperationCase{"in a section followed by another", "SYSTEM.INI", "[a]\nPATH=C:\\X\n[b]\nk=v\n",
                      {"InSection [a]", "AddPathComponent C:\\Y At End"}, "[a]\nPATH=C:\\X;C:\\Y\n[b]\nk=v\n"},
        // DeletePathComponent
        OperationCase{"in the middle", "AUTOEXEC.BAT", "PATH=C:\\DOS;C:\\OLD;C:\\BIN\n",
                      {"DeletePathComponent C:\\OLD"}, "PATH=C:\\DOS;C:\\BIN\n"},
        OperationCase{"first", "AUTOEXEC.BAT", "REM\nPATH=C:\\OLD;C:\\DOS\n", {"DeletePathComponent c:\\old\\"},
                      "REM\nPATH=;C:\\DOS\n"},
        OperationCase{"whole components only", "AUTOEXEC.BAT", "PATH C:\\APPS;C:\\A\n", {"DeletePathComponent C:\\A"},
                      "PATH C:\\APPS;\n"},
        // InsertAtLine
        OperationCase{"line 3", "F.TXT", "1\n2\n3\n4\n5\n", {"InsertAtLine 3 \"REM new\""}, "1\n2\nREM new\n3\n4\n5\n"},
        OperationCase{"beginning", "F.TXT", "1\n", {"InsertAtLine beginning first"}, "first\n1\n"},
        OperationCase{"end", "F.TXT", "1\n2\n", {"InsertAtLine END last"}, "1\n2\nlast\n"},
        OperationCase{"past the end", "F.TXT", "1\n2\n3\n4\n5\n", {"InsertAtLine 9 x"}, "1\n2\n3\n4\n5\nx\n"},
        OperationCase{"0 is line 1", "F.TXT", "1\n", {"InsertAtLine 0 x"}, "x\n1\n"},
        OperationCase{"a new file", "NEW.TXT", "", {"InsertAtLine end x", "InsertAtLine end y"}, "x\ny\n"},
        OperationCase{"nothing after the number", "F.TXT", "1\n", {"InsertAtLine 1"}, "\n1\n"},
        OperationCase{"empty", "F.TXT", "1\n", {"InsertAtLine"}, "", 200},
        // DeleteLine
        OperationCase{"line 2", "F.TXT", "1\n2\n3\n", {"DeleteLine 2"}, "1\n3\n"},
        OperationCase{"past the end: the last line", "F.TXT", "1\n2\n3\n4\n5\n", {"DeleteLine 99"}, "1\n2\n3\n4\n"},
        OperationCase{"the only line, then an addition", "F.TXT", "1\n", {"DeleteLine 1", "InsertAtLine end x"}, "x\n"},
        OperationCase{"never a header", "WIN.INI", "[a]\nk=1\n[b]\n", {"InSection [a]", "DeleteLine 5"}, "[a]\nk=1\n[b]\n"},
        OperationCase{"0", "F.TXT", "1\n", {"DeleteLine 0"}, "", 122},
        OperationCase{"no number", "F.TXT", "1\n", {"DeleteLine"}, "", 200},
        // SetBuffersToAtLeast, SetFilesToAtLeast
        OperationCase{"buffers raised, the tail kept", "CONFIG.SYS", "BUFFERS=20,5\nBUFFERS=40\n",
                      {"SetBuffersToAtLeast 30"}, "BUFFERS= 30,5\nBUFFERS=40\n"},
        OperationCase{"buffers added before the last line", "CONFIG.SYS", "FILES=30\nSHELL=X\n",
                      {"SetBuffersToAtLeast 150"}, "FILES=30\nBUFFERS = 99\nSHELL=X\n"},
        OperationCase{"buffers 0 is 1", "CONFIG.SYS", "BUFFERS=0\n", {"SetBuffersToAtLeast 0"}, "BUFFERS= 1\n"},
        OperationCase{"buffers not a number", "CONFIG.SYS", "BUFFERS=0\n", {"SetBuffersToAtLeast x"}, "", 117},
        OperationCase{"files raised, the rest dropped", "CONFIG.SYS", "FILES=20 ;x\nFILES = 20\n",
                      {"SetFilesToAtLeast 30"}, "FILES= 30\nFILES = 30\n"},
        OperationCase{"files 5 is 8, 3000 is 255", "CONFIG.SYS", "FILES=2\n", {"SetFilesToAtLeast 5", "SetFilesToAtLeast 3000"},
                      "FILES= 255\n"},
        OperationCase{"files not a number", "CONFIG.SYS", "FILES=2\n", {"SetFilesToAtLeast 3a"}, "", 117},
        // Replace
        OperationCase{"first occurrence per line, any case, to the end of the file", "WIN.INI",
                      "[a]\nx=c:\\old;C:\\OLD\n[b]\ny=C:\\Old\n", {"InSection [a]", "Replace c:\\old WITH C:\\NEW"},
                      "[a]\nx=C:\\NEW;C:\\OLD\n[b]\ny=C:\\NEW\n"},
        OperationCase{"WITH inside a word is no WITH", "F.TXT", "C:\\WITHIN\n", {"Replace C:\\WITHIN WITH D:\\X"},
                      "D:\\X\n"},
        OperationCase{"quotes", "F.TXT", "a b\n", {"Replace \"a b\" WITH \"c d\""}, "c d\n"},
        OperationCase{"no WITH", "F.TXT", "a\n", {"Replace a b"}, "", 200},
        OperationCase{"empty old text", "F.TXT", "a\n", {"Replace \"\" WITH b"}, "", 200},
        OperationCase{"a new file: nothing to replace", "NEW.TXT", "", {"Replace a WITH b", "InsertAtLine end a"}, "a\n"},
        // The operation words
        OperationCase{"lower-case word", "F.TXT", "1\n", {"insertatline end 2"}, "1\n2\n"},
        OperationCase{"AddPath alone", "F.TXT", "1\n", {"AddPath C:\\X At End"}, "", 10}),
    [](const ::testing::TestParamInfo<OperationCase>& info) {
      // GoogleTest requires unique test names, and some rows share one, such as "no position". The
      // index in front keeps them apart: the fifth row becomes 4_a_new_file. A row inserted in the
      // middle renumbers those after it, which matters to anyone filtering by full name.
      std::string name = std::to_string(info.index) + "_";
      // Test names may not hold blanks or punctuation, so these become underscores. The cast is
      // needed because isalnum is undefined for negative char values.
      for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// These helpers work on plain strings, so no fixture or machine is needed.
TEST(EditLineTests, WordListsAndLineKinds) {
  // Unquoted words are trimmed and put in upper case, and quotes keep the blank inside a word. The
  // quoted word is in upper case already, so this does not show whether quoted text is converted.
  EXPECT_EQ(SplitWordList("(DEVICE, himem ,\"A B\")"), (std::vector<std::string>{"DEVICE", "HIMEM", "A B"}));
  EXPECT_TRUE(SplitWordList("()").empty());
  // With false as the second argument, plain PATH may have blanks around its equals sign, but SET
  // PATH must be followed directly by one, and a second equals sign rules the line out. PATHS
  // shows that the word has to end after PATH.
  const std::pair<const char*, bool> paths[] = {
      {"PATH C:\\DOS", true},  {"path=c:\\dos", true},     {"@ PATH = X", true}, {"SET PATH=X", true},
      {"SET PATH=X=Y", false}, {"SET PATH = X", false},    {"PATHS X", false},   {"REM PATH X", false},
  };
  for (const auto& [line, path] : paths) EXPECT_EQ(IsPathLine(line, false), path) << line;
  // The same text is refused in the table above; only the second argument differs.
  EXPECT_TRUE(IsPathLine("SET PATH = X", true));
  EXPECT_TRUE(IsBuffersLine("buffers =20"));
  // A longer word that merely starts with BUFFERS must not match, or SetBuffersToAtLeast could
  // change the wrong setting.
  EXPECT_FALSE(IsBuffersLine("BUFFERSHIGH=20"));
  EXPECT_TRUE(IsFilesLine("  FILES=20"));
}

}  // namespace
}  // namespace meridune

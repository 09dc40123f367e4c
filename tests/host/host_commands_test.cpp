// The host commands as a user types them: every program's --help, -h and --version, the options
// it refuses with the message for each, the kit's refusals of what cannot work, and the console
// text that an unattended run passes to standard output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

// Starts the built command-line programs as child processes in a scratch folder and compares their
// exit codes and output streams with fixed texts. Every check goes through Run, which sends each
// stream to a file in that folder and reads both back into an Outcome. The tests are mostly tables
// of argument words, an exit code and the start of the expected message. Write puts the input
// files in place first, so a row that fails does so for the fault it names and not for a missing
// file.
struct Outcome {
  // A shell status lies between 0 and 255, so -1 cannot be mistaken for the result of a run.
  int exitCode = -1;
  std::string out, err;
};

class HostCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's
    // folder. The folder is emptied first because a run that was killed leaves its files behind,
    // and process numbers come round again.
    dir_ = fs::temp_directory_path() / ("brim-host-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "C");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs BIN/program with the words (as shell words) in the test's folder, no standard input.
  Outcome Run(const std::string& program, const std::string& words) {
    // The folder and program paths are quoted, but the words are not, so the shell splits them as
    // it would a typed line. Both streams go to files, which leaves the status from echo as the
    // only text the pipe returns; anything else printed there would break the conversion to a
    // number.
    std::string command = "cd '" + dir_.string() + "' && '" + std::string(BRIM_BIN_DIR) + "/" + program + "' " +
                          words + " </dev/null >out.txt 2>err.txt; echo $?";
    Outcome o;
    o.exitCode = std::stoi(Shell(command));
    o.out = ReadFile((dir_ / "out.txt").string());
    o.err = ReadFile((dir_ / "err.txt").string());
    return o;
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // following Run reads it. Binary mode keeps CR LF and lone LF as given, which the line-end
    // checks depend on.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Carries its own quotes because callers paste it into the words for Run, which the shell splits
  // at blanks.
  std::string Module() const { return "'" + std::string(BRIM_BIN_DIR) + "/ENGLISH.LRM'"; }

  fs::path dir_;
};

constexpr const char* kPrograms[] = {"meridune", "bootmend",    "menugraft", "slotmend",
                                     "winimend", "mkcontainer", "mklibrary"};
// The programs that take --machine, --screen and --drive. The two kit tools answer a bad command
// line with exit code 2 and are tested separately below.
constexpr const char* kDosPrograms[] = {"meridune", "bootmend", "menugraft", "slotmend", "winimend"};

TEST_F(HostCommands, HelpAndVersionOfEveryProgram) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    for (const char* help : {"--help", "-h"}) {
      Outcome o = Run(program, help);
      EXPECT_EQ(o.exitCode, 0);
      // Searching backwards from position 0 can match only at position 0, so this asks whether the
      // text starts with the usage line. The other tests use the same form for messages whose tail
      // is not fixed.
      EXPECT_EQ(o.out.rfind("Usage: " + std::string(program) + " ", 0), 0u) << o.out;
      EXPECT_NE(o.out.find("--version"), std::string::npos) << o.out;
      EXPECT_EQ(o.err, "");
    }
    Outcome v = Run(program, "--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out, std::string(program) + " (Brimhollow installation set) 3.10c\n");
  }
  // Help is no container to write, and no run of the PC.
  EXPECT_FALSE(fs::exists(dir_ / "--help"));
  EXPECT_TRUE(fs::is_empty(dir_ / "C"));
  EXPECT_NE(Run("bootmend", "--help").out.find("DOS command line: DOS-PATH [A] CPU DOS CACHE\n"), std::string::npos);
  EXPECT_NE(Run("meridune", "--help").out.find("Exit codes:"), std::string::npos);
}

TEST_F(HostCommands, BadHostOptionsAreRefusedByName) {
  // The folder exists so that the --drive rows fail for the drive kind or the drive letter, not
  // for a missing directory.
  fs::create_directories(dir_ / "disk");
  struct Case {
    const char* words;
    // In these rows 125 goes with words refused as options, such as a missing value, and 122 with
    // a machine file or drive setting that was understood as an option but cannot be used.
    int exitCode;
    const char* says;  // after "PROGRAM: "
  } cases[] = {
      {"--frobnicate", 125, "unknown option --frobnicate\nUsage: PROGRAM [OPTION]... [--] [DOS-PATH"},
      {"-x", 125, "unknown option -x\n"},
      {"--machine", 125, "option --machine needs a value (FILE)\n"},
      {"--machine --screen none", 125, "option --machine needs a value (FILE)\n"},
      {"--keys --transcript t.txt", 125, "option --keys needs a value (FILE)\n"},
      {"--drive", 125, "option --drive needs a value (X=DIR[,KIND])\n"},
      {"--screen color", 125, "--screen wants terminal or none, not color\n"},
      {"--transcript-attributes=yes", 125, "option --transcript-attributes takes no value\n"},
      {"--machine nowhere.toml --screen none", 122, "nowhere.toml: cannot be read: No such file or directory\n"},
      {"--drive A=disk,tape --screen none", 122,
       "--drive A=disk,tape: unknown drive kind tape; the kinds are floppy, fixed, ram, bernoulli, cdrom, "
       "network, subst, noioctl, removable\n"},
      {"--drive AB=disk --screen none", 122, "--drive wants X=DIR[,KIND] (KIND: floppy, fixed,"},
  };
  for (const char* program : kDosPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + " " + c.words);
      Outcome o = Run(program, c.words);
      EXPECT_EQ(o.exitCode, c.exitCode);
      std::string says = c.says;
      // The search starts over after each replacement and ends because the program names are in
      // lower case and so never contain PROGRAM. The 7 is the length of that word.
      for (size_t at; (at = says.find("PROGRAM")) != std::string::npos;) says.replace(at, 7, program);
      EXPECT_EQ(o.err.rfind(std::string(program) + ": " + says, 0), 0u) << o.err;
      EXPECT_EQ(o.out, "");
    }
  }
}

TEST_F(HostCommands, MachineFileFaultsNameFileLineAndKey) {
  // The unknown key stands on the fourth line, which is the number the message must give; the
  // section and version lines before it are accepted.
  Write("machine.toml", "[dos]\nversion = \"5.00\"\n[hardware]\ncolour = \"red\"\n");
  Outcome o = Run("meridune", "--machine machine.toml --screen none");
  EXPECT_EQ(o.exitCode, 122);
  EXPECT_EQ(o.err.rfind("meridune: machine.toml:4: [hardware] colour: unknown key colour; the known keys are", 0), 0u)
      << o.err;
}

TEST_F(HostCommands, MkcontainerRefusesWhatCannotRun) {
  Write("lf.inf", "SetTopLineTo \"x\"\nEndScript\n");
  Write("crlf.inf", "SetTopLineTo \"x\"\r\nEndScript\r\n");
  Write("late.inf", "SetTopLineTo \"x\"\r\nEndScript\n");
  const std::string module = Module();
  struct Case {
    std::string words;
    int exitCode;
    const char* says;  // the start of standard error; empty when it must be empty
  } cases[] = {
      {"out.exe", 2, "mkcontainer: no language module: give --module FILE"},
      {"out.exe --script crlf.inf", 2, "mkcontainer: no language module"},
      {"out.exe --module " + module + " --script lf.inf", 2,
       "mkcontainer: lf.inf:1: the line ends with LF alone; the engine reads CR LF line ends"},
      {"out.exe --module " + module + " --script late.inf", 2, "mkcontainer: late.inf:2: the line ends with LF alone"},
      {"out.exe --module " + module + " --no-module", 2, "mkcontainer: --module and --no-module exclude each other"},
      {"out.exe --module", 2, "mkcontainer: option --module needs a value (FILE)\nUsage: mkcontainer OUT"},
      {"out.exe --modul x", 2, "mkcontainer: unknown option --modul\nUsage: mkcontainer OUT"},
      {"--module " + module, 2, "mkcontainer: no OUT file named"},
      {"out.exe --module missing.lrm", 1, "mkcontainer: missing.lrm: cannot read"},
      {"out.exe --module " + module + " --script crlf.inf", 0, ""},
      {"out.exe --module " + module + " --script lf.inf --keep-line-ends", 0, ""},
      {"out.exe --no-module --script crlf.inf", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // The last three rows each write out.exe. Without this removal, the second and third would
    // find the file of the row before and pass even if they wrote nothing.
    fs::remove(dir_ / "out.exe");
    Outcome o = Run("mkcontainer", c.words);
    EXPECT_EQ(o.exitCode, c.exitCode);
    // An empty prefix matches any text, so a row that expects silence needs the exact comparison
    // in the else branch.
    if (*c.says) EXPECT_EQ(o.err.rfind(c.says, 0), 0u) << o.err;
    else EXPECT_EQ(o.err, "");
    EXPECT_EQ(fs::exists(dir_ / "out.exe"), c.exitCode == 0);
  }
}

TEST_F(HostCommands, MklibraryManifestFaultsNameMemberAndField) {
  // The member's source file is present, which leaves the options as the only fault in each
  // manifest.
  Write("a.txt", "some text");
  struct Case {
    const char* member;  // the options of member A.TXT
    const char* says;
  } cases[] = {
      {"attr=ZZ", "lib.txt:3: member A.TXT: attr: expected a hexadecimal byte, 00 to FF, not attr=ZZ"},
      {"date=1979-01-01", "lib.txt:3: member A.TXT: date: expected YYYY-MM-DD, 1980-01-01 to 2107-12-31"},
      {"method=12", "lib.txt:3: member A.TXT: method: expected stored, 10 or 11, not method=12"},
      {"colour=1", "lib.txt:3: member A.TXT: colour: unknown field (method, crc, attr"},
      {"groups", "lib.txt:3: member A.TXT: groups: expected KEY=VALUE"},
      {"flags=00", "lib.txt: member A.TXT: flags: the default queue flags must not be 00"},
      {"flags=80 dest=3", "lib.txt: member A.TXT: dest: destination record 3 does not exist (the library has 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    Write("lib.txt", std::string("library Test\ndestination C:\\TEST\nmember A.TXT a.txt ") + c.member + "\n");
    Outcome o = Run("mklibrary", "lib.txt lib.001");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err.rfind(std::string("mklibrary: ") + c.says, 0), 0u) << o.err;
  }
  // A command line without a manifest gives 2, while a fault inside a manifest gives 1 above.
  Outcome none = Run("mklibrary", "");
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err.rfind("mklibrary: no MANIFEST named\nUsage: mklibrary MANIFEST FILE", 0), 0u) << none.err;
}

// The engine probes for an ANSI driver with ESC [9;9H at start-up; that and every other control
// byte a script sends stays out of the user's terminal, while the PC's characters come as UTF-8.
TEST_F(HostCommands, UnattendedConsoleOutputIsText) {
  // In code page 437 the bytes C9 CD BB are the box characters ╔═╗, which the output must hold as
  // UTF-8. The clear-screen sequence must vanish whole, not just its ESC byte: the expected text
  // runs from the blank straight to "end".
  Write("install.inf", "SetExitMessageTo \"Done: \xC9\xCD\xBB \x1B[2Jend\x07\"\r\nEndScript\r\n");
  ASSERT_EQ(Run("mkcontainer", "C/INSTALL.EXE --module " + Module() + " --script install.inf").exitCode, 0);
  // The double dash ends the host's options, and the inner quotes keep the shell from eating the
  // backslash of the DOS path.
  Outcome o = Run("meridune", "--screen none -- 'C:\\INSTALL.EXE'");
  EXPECT_EQ(o.out.find('\x1B'), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("Done: ╔═╗ end"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find('\x07'), std::string::npos) << o.out;
}

}  // namespace

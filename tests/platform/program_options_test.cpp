// The host options of every program and the DOS command line behind them.
#include <gtest/gtest.h>

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/program.h"
#include "platform/program_options.h"
#include "tests/support/temp_machine.h"

namespace {

// Plays the part of main's argc and argv: text owns writable copies of the words and pointers
// refers into them. The pointers are taken only once text is complete, because a string that moves
// can leave its pointer dangling. For the same reason text must not change afterwards, and a
// copied Argv would still point into the original's strings. No null pointer follows the last
// word, so a reader must stop at argc().
struct Argv {
  explicit Argv(std::initializer_list<const char*> words) : text(words.begin(), words.end()) {
    for (auto& w : text) pointers.push_back(w.data());
  }
  int argc() { return static_cast<int>(pointers.size()); }
  char** argv() { return pointers.data(); }
  std::vector<std::string> text;
  std::vector<char*> pointers;
};

// A value may be the next word or follow an equals sign, and only the first equals sign ends the
// option's name: --drive=D=d,ram gives D=d,ram. --transcript-attributes takes no value, so the
// word after it starts the DOS command line.
TEST(HostOptions, OptionsThenDosCommandLine) {
  Argv a{"/usr/bin/meridune", "--machine", "m.toml", "--drive", "A=disk", "--drive=D=d,ram",
         "--keys", "k.txt", "--screen", "none", "--transcript", "t.txt", "--transcript-attributes",
         "A:\\INSTALL.EXE", "ON", "DRIVE", "C"};
  pc::HostOptions o;
  std::string error;
  ASSERT_TRUE(pc::ParseHostOptions(a.argc(), a.argv(), o, error)) << error;
  EXPECT_EQ(o.machineFile, "m.toml");
  EXPECT_EQ(o.driveWords, (std::vector<std::string>{"A=disk", "D=d,ram"}));
  EXPECT_EQ(o.front.keyScript, "k.txt");
  EXPECT_EQ(o.front.screen, pc::front::ScreenKind::kNone);
  EXPECT_EQ(o.front.transcript, "t.txt");
  EXPECT_TRUE(o.front.transcriptAttributes);
  EXPECT_EQ(o.commandLine.argv, (std::vector<std::string>{"A:\\INSTALL.EXE", "ON", "DRIVE", "C"}));
  // The tail leaves out the program's path but keeps the space in front of the first argument, as
  // DOS does.
  EXPECT_EQ(o.commandLine.tail, " ON DRIVE C");
}

TEST(HostOptions, DoubleDashAndDefaults) {
  Argv a{"bootmend", "--", "--machine", "c"};
  pc::HostOptions o;
  std::string error;
  ASSERT_TRUE(pc::ParseHostOptions(a.argc(), a.argv(), o, error)) << error;
  // After the double dash even --machine is an ordinary word, here taken as the program's path.
  EXPECT_EQ(o.commandLine.argv, (std::vector<std::string>{"--machine", "c"}));
  Argv b{"bootmend"};
  ASSERT_TRUE(pc::ParseHostOptions(b.argc(), b.argv(), o, error));
  EXPECT_EQ(o.commandLine.argv, (std::vector<std::string>{"C:\\BOOTMEND.EXE"}));
  EXPECT_EQ(o.front.screen, pc::front::ScreenKind::kAuto);
}

TEST(HostOptions, BadOptions) {
  struct Case {
    std::vector<const char*> words;
    const char* says;
  } cases[] = {{{"p", "--frobnicate"}, "unknown option --frobnicate"},
               {{"p", "--machine"}, "--machine needs a value"},
               {{"p", "--screen", "color"}, "--screen wants terminal or none"}};
  for (const auto& c : cases) {
    std::vector<std::string> text(c.words.begin(), c.words.end());
    std::vector<char*> ptrs;
    for (auto& t : text) ptrs.push_back(t.data());
    pc::HostOptions o;
    std::string error;
    EXPECT_FALSE(pc::ParseHostOptions(static_cast<int>(ptrs.size()), ptrs.data(), o, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // 130 letters and the space before them make 131 characters, more than the 128 bytes DOS has for
  // a command tail, so the parse must fail.
  std::string longWord(130, 'X');
  Argv a{"p", "C:\\P.EXE", longWord.c_str()};
  pc::HostOptions o;
  std::string error;
  EXPECT_FALSE(pc::ParseHostOptions(a.argc(), a.argv(), o, error));
}

TEST(HostOptions, TailSplitLikeTheCRuntime) {
  struct Case {
    const char* tail;
    std::vector<std::string> words;
  } cases[] = {{"  a  b\tc ", {"a", "b", "c"}},
               {" \"a b\" c", {"a b", "c"}},
               {" a\\\"b", {"a\"b"}},
               {" a\\\\\"b c\"", {"a\\b c"}},
               {" C:\\DOS\\ x", {"C:\\DOS\\", "x"}},
               {" \"\"", {""}},
               {"", {}}};
  for (const auto& c : cases) EXPECT_EQ(pc::SplitCommandTail(c.tail), c.words) << c.tail;
}

TEST(RunDosProgram, ExitCodesAndProgramEnd) {
  TempMachine pc;
  std::string drive = "C=" + pc.Host("C");
  Argv a{"slotmend", "--drive", drive.c_str(), "--screen", "none", "C:\\SLOTMEND.EXE", "x.dbf"};
  int seen = 0;
  int code = pc::RunDosProgram(a.argc(), a.argv(), [&](const pc::DosCommandLine& line) {
    seen = static_cast<int>(line.argv.size());
    // Leaves the body by an exception, so the return below is not reached and 255 becomes the exit
    // code.
    pc::EndProgram(255);
    return 0;
  });
  EXPECT_EQ(code, 255);
  // The path and x.dbf; the host options are not passed on to the program.
  EXPECT_EQ(seen, 2);
  Argv bad{"slotmend", "--bogus"};
  EXPECT_EQ(pc::RunDosProgram(bad.argc(), bad.argv(), [](const pc::DosCommandLine&) { return 0; }),
            pc::kHostOptionExitCode);
  Argv noFile{"slotmend", "--machine", "/nonexistent/machine.toml"};
  EXPECT_EQ(pc::RunDosProgram(noFile.argc(), noFile.argv(), [](const pc::DosCommandLine&) { return 0; }),
            pc::kMachineExitCode);
}

}  // namespace

namespace {

// Disks are numbered from 1 and 0 takes the disk out, while diskIndex counts from 0 with -1 for an
// empty drive: disk 2 gives index 1. The rows share one machine and run in order, so the -1 left
// by the second row must survive the three refused changes, until the last row inserts disk 1.
TEST(RunDosProgram, DiskChangesFromTheFrontEnd) {
  TempMachine pc;
  pc.AddFloppy('A', {"d1", "d2"});
  struct Case {
    char drive;
    int disk;
    const char* error;
    int index;  // A:'s disk afterwards
  } cases[] = {{'A', 2, "", 1},  {'a', 0, "", -1}, {'A', 3, "drive A: has no disk 3", -1},
               {'C', 1, "drive C: is not removable", -1}, {'Q', 1, "there is no drive Q:", -1},
               {'A', 1, "", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(pc::ChangeMachineDisk({c.drive, c.disk}), c.error) << c.drive << c.disk;
    EXPECT_EQ(pc::machine::State().diskIndex[0], c.index) << c.drive << c.disk;
  }
}

}  // namespace

namespace {

TEST(RunDosProgram, StateFileTravelsBothWays) {
  TempMachine pc;
  pc.Write("C", "WORK/README", "r");
  std::string state = pc.Host("state");
  std::string drive = "C=" + pc.Host("C");
  {
    // The parent's state: C:\WORK current.
    ASSERT_EQ(pc::dos::ChangeDirectory("C:\\WORK"), 0);
    std::string error;
    ASSERT_TRUE(pc::machine::SaveMachineState(state, error)) << error;
  }
  // The child finds the state file through this variable, so the file has to be saved first. It is
  // unset after the run, or later runs in this process would pick it up too.
  setenv(pc::machine::kStateVariable, state.c_str(), 1);
  Argv a{"winimend", "--screen", "none", "C:\\WINIMEND.EXE"};
  std::string seen;
  int code = pc::RunDosProgram(a.argc(), a.argv(), [&](const pc::DosCommandLine&) {
    pc::dos::GetCurrentDirectory(0, seen);
    pc::dos::ChangeDirectory("C:\\");
    return 7;
  });
  unsetenv(pc::machine::kStateVariable);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(seen, "WORK");  // the child saw the parent's directory
  // The run writes its state back to the same file. The root gets no entry, so a missing
  // directory.C stands for C:\.
  EXPECT_EQ(pc.Read("", "state").find("directory.C"), std::string::npos);  // and left the root
}

}  // namespace

namespace {

TEST(RunDosProgram, FilesClosedAtTheEndAndEventsKept) {
  TempMachine pc;
  std::string drive = "C=" + pc.Host("C");
  Argv a{"bootmend", "--drive", drive.c_str(), "--drive", "A=", "--screen", "none",
         "C:\\BOOTMEND.EXE"};
  // Declared outside the body so that the handle left open there can be tried again after the run.
  pc::dos::Handle h = 0;
  int code = pc::RunDosProgram(a.argc(), a.argv(), [&](const pc::DosCommandLine&) {
    pc::dos::CreateFile("C:\\LEFT.TXT", 0, h);
    pc::dos::FindData f;
    pc::dos::FindFirst("A:\\*.*", 0, f);  // A: has no disk in it
    return 1;
  });
  EXPECT_EQ(code, 1);
  // The event outlasts the program that caused it. The size is asserted because the next check
  // indexes the list.
  ASSERT_EQ(pc::dos::CriticalEvents().size(), 1u);
  EXPECT_EQ(pc::dos::CriticalEvents()[0].code, pc::dos::kCritNotReady);
  // The end of the run has already closed the file, so its handle is no longer valid.
  EXPECT_EQ(pc::dos::CloseFile(h), pc::dos::kInvalidHandle);
  EXPECT_TRUE(pc.Exists("C", "LEFT.TXT"));
}

}  // namespace

namespace {

TEST(RunDosProgram, ChildTakesTheRawTail) {
  TempMachine pc;
  std::string drive = "C=" + pc.Host("C");
  // A tail in this variable replaces the one built from the words, which keeps its exact spacing.
  // The arguments are split from it and only the path comes from the words, so the single word
  // after COMMAND.COM arrives as four arguments.
  setenv(pc::dos::kTailVariable, "  /c copy  a b", 1);
  Argv a{"command", "--drive", drive.c_str(), "--", "C:\\COMMAND.COM", "/c copy  a b"};
  pc::DosCommandLine seen;
  pc::RunDosProgram(a.argc(), a.argv(), [&](const pc::DosCommandLine& line) {
    seen = line;
    return 0;
  });
  unsetenv(pc::dos::kTailVariable);
  EXPECT_EQ(seen.tail, "  /c copy  a b");
  EXPECT_EQ(seen.argv, (std::vector<std::string>{"C:\\COMMAND.COM", "/c", "copy", "a", "b"}));
}

}  // namespace

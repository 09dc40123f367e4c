// The host options of every program and the DOS command line behind them.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/program.h"
#include "platform/program_options.h"
#include "tests/support/temp_machine.h"

namespace {

struct Argv {
  explicit Argv(std::initializer_list<const char*> words) : text(words.begin(), words.end()) {
    for (auto& w : text) pointers.push_back(w.data());
  }
  int argc() { return static_cast<int>(pointers.size()); }
  char** argv() { return pointers.data(); }
  std::vector<std::string> text;
  std::vector<char*> pointers;
};

TEST(HostOptions, OptionsThenDosCommandLine) {
  Argv a{"/usr/bin/meridune", "--machine", "m.toml", "--drive", "A=disk", "--drive=D=d,ram",
         "--keys", "k.txt", "--screen", "none", "--transcript", "t.txt",
         "A:\\INSTALL.EXE", "ON", "DRIVE", "C"};
  pc::HostOptions o;
  std::string error;
  ASSERT_TRUE(pc::ParseHostOptions(a.argc(), a.argv(), o, error)) << error;
  EXPECT_EQ(o.machineFile, "m.toml");
  EXPECT_EQ(o.driveWords, (std::vector<std::string>{"A=disk", "D=d,ram"}));
  EXPECT_EQ(o.front.keyScript, "k.txt");
  EXPECT_EQ(o.front.screen, pc::front::ScreenKind::kNone);
  EXPECT_EQ(o.front.transcript, "t.txt");
  EXPECT_EQ(o.commandLine.argv, (std::vector<std::string>{"A:\\INSTALL.EXE", "ON", "DRIVE", "C"}));
  EXPECT_EQ(o.commandLine.tail, " ON DRIVE C");
}

TEST(HostOptions, DoubleDashAndDefaults) {
  Argv a{"bootmend", "--", "--machine", "c"};
  pc::HostOptions o;
  std::string error;
  ASSERT_TRUE(pc::ParseHostOptions(a.argc(), a.argv(), o, error)) << error;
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
    pc::EndProgram(255);
    return 0;
  });
  EXPECT_EQ(code, 255);
  EXPECT_EQ(seen, 2);
  Argv bad{"slotmend", "--bogus"};
  EXPECT_EQ(pc::RunDosProgram(bad.argc(), bad.argv(), [](const pc::DosCommandLine&) { return 0; }),
            pc::kHostOptionExitCode);
  Argv noFile{"slotmend", "--machine", "/nonexistent/machine.toml"};
  EXPECT_EQ(pc::RunDosProgram(noFile.argc(), noFile.argv(), [](const pc::DosCommandLine&) { return 0; }),
            pc::kMachineExitCode);
}

}  // namespace

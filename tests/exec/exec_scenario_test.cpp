// Whole runs of child programs: the stub started through the program table, through the command
// processor and along PATH, with what it printed, saw and changed.
#include <signal.h>
#include <stdlib.h>

#include <set>

#include "platform/bios/clock.h"
#include "platform/dos/dos.h"
#include "platform/dos/exec.h"
#include "platform/dos/host_process.h"
#include "platform/program.h"
#include "tests/exec/exec_fixture.h"

namespace {

using pc::dos::ExecProgram;
using pc::dos::GetReturnCode;
using pc::dos::RunShellCommand;

class ExecScenario : public ExecFixture {};

TEST_F(ExecScenario, StubThroughTheTableGetsItsDosCommandLine) {
  ASSERT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", " args \"two words\" x\\\"y  C:\\"), pc::dos::kOk);
  EXPECT_EQ(GetReturnCode(), 0);
  EXPECT_EQ(TakeConsole(),
            "argv0=C:\\TOOLS\\STUB.EXE [args] [two words] [x\"y] [C:\\]\r\n"
            "tail=[ args \"two words\" x\\\"y  C:\\]\r\n");
}

// The return code holds the termination type in its high byte and the exit code in its low byte,
// so type 3 with exit 7 reads 0x0307. An end by SIGINT counts as type 1 and a kill as type 2, both
// with exit code 0.
TEST_F(ExecScenario, ExitCodesAndTerminationTypes) {
  struct Case {
    const char* tail;
    uint16_t returnCode;
  } cases[] = {
      {" exit 0", 0x0000},       {" exit 255", 0x00FF},      {" type 1 exit 5", 0x0105},
      {" type 2", 0x0200},       {" type 3 exit 7", 0x0307}, {" sigint", 0x0100},
      {" kill", 0x0200},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", c.tail), pc::dos::kOk) << c.tail;
    EXPECT_EQ(GetReturnCode(), c.returnCode) << c.tail;
  }
}

// The engine ignores Ctrl-C; its children must not inherit that, or Ctrl-C could not end them.
TEST_F(ExecScenario, ChildrenOfAParentThatIgnoresCtrlCEndOnIt) {
  // An ignored signal stays ignored across a host exec. If the launch passed that on, the stub
  // would survive its own SIGINT, go on to "exit 4" and return 0x0004.
  auto previous = ::signal(SIGINT, SIG_IGN);
  uint16_t error = ExecProgram("C:\\TOOLS\\STUB.EXE", " sigint exit 4");
  ::signal(SIGINT, previous);
  // Checked only after the old handler is back, because a failing ASSERT leaves the test at once.
  ASSERT_EQ(error, pc::dos::kOk);
  EXPECT_EQ(GetReturnCode(), 0x0100);
}

// Without a machine file the command processor is there too: the default C: holds COMMAND.COM.
TEST_F(ExecScenario, TheDefaultMachineRunsShellCommands) {
  // SetUp has already built DOS state and an environment for the fixture's machine, so both are
  // reset after the switch.
  pc::machine::UseDefaultMachine();
  pc::dos::ResetDos();
  pc::dos::ResetProgramEnvironment();
  EXPECT_EQ(RunShellCommand("ECHO from the default shell"), 0);
  EXPECT_NE(TakeConsole().find("from the default shell"), std::string::npos);
}

TEST_F(ExecScenario, StartFailuresAreDosErrors) {
  HostFile("c/TOOLS/OTHER.EXE", "");
  // The size given here is more than the machine can hand out, so a stub that is present and
  // mapped still fails, with kNotEnoughMemory.
  UseMachine("[program_memory]\n\"STUB.EXE\" = 60000\n");
  EXPECT_EQ(ExecProgram("C:\\TOOLS\\MISSING.EXE", ""), pc::dos::kFileNotFound);
  EXPECT_EQ(ExecProgram("C:\\NODIR\\STUB.EXE", ""), pc::dos::kPathNotFound);
  EXPECT_EQ(ExecProgram("C:\\TOOLS\\OTHER.EXE", ""), pc::dos::kBadFormat);  // not in the table
  EXPECT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", ""), pc::dos::kNotEnoughMemory);
  // Loads the plain machine again, without the memory entry, so that the next two calls test only
  // the length of the tail.
  UseMachine("");
  // The limit is 126 characters: 127 are refused, while " print " with its 7 characters plus 119
  // makes exactly 126 and runs.
  EXPECT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", std::string(127, 'x')), pc::dos::kBadEnvironment);
  EXPECT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", " print " + std::string(119, 'x')), pc::dos::kOk);
  EXPECT_EQ(TakeConsole(), std::string(119, 'x') + "\r\n");
  // This line has no header and so joins [programs]. The DOS file exists, but the host binary
  // behind it does not, and that too is reported as file not found.
  UseMachine("\"NOHOST.EXE\" = \"no-such-binary\"\n");
  HostFile("c/NOHOST.EXE", "");
  EXPECT_EQ(ExecProgram("C:\\NOHOST.EXE", ""), pc::dos::kFileNotFound);
}

TEST_F(ExecScenario, TheChildSeesTheBlockItIsHandedAndNoHostVariable) {
  ::setenv("EXEC_TEST_CANARY", "leaked", 1);
  // The block replaces the machine's environment and is not merged with it: the PATH from the
  // machine file must not show up in the output.
  std::vector<std::string> block = {"COMSPEC=C:\\COMMAND.COM", "ONLY=this"};
  ASSERT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", " env hostenv", &block), pc::dos::kOk);
  ::unsetenv("EXEC_TEST_CANARY");
  std::string out = TakeConsole();
  // The stub prints its DOS environment first, so everything before the first "host " must be
  // exactly the block, in the same order.
  EXPECT_EQ(out.substr(0, out.find("host ")), "COMSPEC=C:\\COMMAND.COM\r\nONLY=this\r\n");
  // Host variables the child may receive. One that is passed on deliberately has to be added here,
  // or the loop below reports it.
  const std::set<std::string> allowed = {"TERM", "COLORTERM", "TERMINFO", "LANG", "LC_ALL",
                                         "LC_CTYPE", "TZ", "LINES", "COLUMNS",
                                         "BRIM_MACHINE_STATE", "BRIM_DOS_ENVIRONMENT",
                                         "BRIM_DOS_TAIL", "BRIM_EXEC_CHANNEL"};
  size_t pos = 0;
  while ((pos = out.find("host ", pos)) != std::string::npos) {
    size_t end = out.find("\r\n", pos);
    // Skips the five characters of "host " and takes the name up to the line end, where the next
    // search goes on.
    std::string name = out.substr(pos + 5, end - pos - 5);
    EXPECT_TRUE(allowed.count(name)) << "the child got host variable " << name;
    pos = end;
  }
  // Searches the whole output, so the canary is also found if it turns up in the DOS part.
  EXPECT_EQ(out.find("EXEC_TEST_CANARY"), std::string::npos);
}

TEST_F(ExecScenario, AChildsDirectoryAndDriveChangesComeBack) {
  std::filesystem::create_directories(folder_ / "d/WORK");
  // Each drive keeps a directory of its own. "cd D:\WORK" sets the one of D: without leaving C:,
  // so the drive is changed by a separate step.
  ASSERT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", " cd \\TOOLS cd D:\\WORK drive D"), pc::dos::kOk);
  std::string dir;
  // The two calls count drives differently: here A: is 0 and D: is 3, while GetCurrentDirectory
  // takes 3 for C: and 4 for D:, with 0 meaning the current drive.
  EXPECT_EQ(pc::dos::GetCurrentDrive(), 3);
  EXPECT_EQ(pc::dos::GetCurrentDirectory(3, dir), pc::dos::kOk);
  EXPECT_EQ(dir, "TOOLS");
  EXPECT_EQ(pc::dos::GetCurrentDirectory(4, dir), pc::dos::kOk);
  EXPECT_EQ(dir, "WORK");
}

TEST_F(ExecScenario, ParentAndChildShareFilesAndAttributes) {
  HostFile("c/SWAP/HIDDEN.TMP", "");
  HostFile("c/SWAP/PLAIN.TXT", "");
  // Attributes are tested in both directions: the child must see the hidden flag set here, and the
  // parent must see the read-only flag the child sets on PLAIN.TXT.
  ASSERT_EQ(pc::dos::SetAttributes("C:\\SWAP\\HIDDEN.TMP", pc::dos::kAttrHidden), pc::dos::kOk);
  ASSERT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE",
                        " check C:\\SWAP\\HIDDEN.TMP check C:\\SWAP\\GONE.TMP"
                        " attrib C:\\SWAP\\PLAIN.TXT 01"),
            pc::dos::kOk);
  EXPECT_EQ(TakeConsole(),
            "found C:\\SWAP\\HIDDEN.TMP attributes 02\r\nmissing C:\\SWAP\\GONE.TMP\r\n"
            "attrib C:\\SWAP\\PLAIN.TXT -> 0\r\n");
  uint8_t attributes = 0;
  ASSERT_EQ(pc::dos::GetAttributes("C:\\SWAP\\PLAIN.TXT", attributes), pc::dos::kOk);
  EXPECT_EQ(attributes & pc::dos::kAttrReadOnly, pc::dos::kAttrReadOnly);
  // The child's flag is not just reported but obeyed: the parent can no longer delete the file.
  EXPECT_EQ(pc::dos::DeleteFile("C:\\SWAP\\PLAIN.TXT"), pc::dos::kAccessDenied);
}

TEST_F(ExecScenario, TheChildReadsTheParentsKeys) {
  // Each key is a BIOS key word, scan code in the high byte and character in the low byte: 0x1E61
  // is the A key giving 'a', 0x011B is Esc, and 0x4800 is the up arrow, which has no character.
  std::vector<uint16_t> script = {0x1E61, 0x011B, 0x4800};
  size_t next = 0;
  pc::dos::ChildConsole console;
  // Hands out one key for each waiting call and nothing for a mere poll. An empty answer to a
  // waiting call means that no more keys will come.
  console.keys = [&](bool wait) {
    std::vector<uint16_t> keys;
    if (next < script.size() && wait) keys.push_back(script[next++]);
    return keys;
  };
  ASSERT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", " keys 3", nullptr, console), pc::dos::kOk);
  EXPECT_EQ(GetReturnCode(), 0);
  EXPECT_EQ(TakeConsole(), "key 1E61\r\nkey 011B\r\nkey 4800\r\n");
  // Keys that run out end the child; nothing waits for ever.
  ASSERT_EQ(ExecProgram("C:\\TOOLS\\STUB.EXE", " keys 1", nullptr, console), pc::dos::kOk);
  // The counter was not set back, so the first run has used up the script. The wait gets an empty
  // list and the child ends with 124.
  EXPECT_EQ(GetReturnCode(), 124);
}

TEST_F(ExecScenario, ThroughTheCommandProcessorAndAlongPath) {
  EXPECT_EQ(RunShellCommand("c:\\tools\\stub print direct exit 6"), 6);
  // With neither folder nor extension, the name is completed to STUB.EXE and found in C:\TOOLS,
  // the second folder of PATH.
  EXPECT_EQ(RunShellCommand("stub print along-path exit 4"), 4);
  EXPECT_EQ(RunShellCommand("STUB.EXE print named"), 0);
  EXPECT_EQ(TakeConsole(), "direct\r\nalong-path\r\nnamed\r\n");
  EXPECT_EQ(RunShellCommand("nosuch"), 1);
  EXPECT_EQ(TakeConsole(), "Bad command or file name\r\n");
  HostFile("c/TOOLS/SETUP.BAT", "");
  // The search along PATH does find SETUP.BAT, which is why the message differs from that for an
  // unknown command. Both give exit code 1.
  EXPECT_EQ(RunShellCommand("setup"), 1);
  EXPECT_EQ(TakeConsole(), "Batch files are not supported\r\n");
  // A program's standard output and input redirected to and from DOS files.
  HostFile("c/IN.TXT", "ab");
  // Characters from a redirected file arrive as keys with scan code 0, so "ab" reads as 0061 and
  // 0062. The key lines go to the file with the rest of the output and the console stays empty.
  EXPECT_EQ(RunShellCommand("stub print to-file keys 2 > c:\\out.txt < in.txt"), 0);
  EXPECT_EQ(ReadHostFile("c/OUT.TXT"), "to-file\r\nkey 0061\r\nkey 0062\r\n");
  EXPECT_EQ(TakeConsole(), "");
  // An explicit place is never searched along PATH.
  EXPECT_EQ(RunShellCommand("c:\\dos\\stub"), 1);
  EXPECT_EQ(TakeConsole(), "Bad command or file name\r\n");
}

// The command processor is the child here and the stub its child. The key has to travel down
// through both, and the exit code, the output and the new directory have to come back up.
TEST_F(ExecScenario, KeysAndStateCrossTwoLevels) {
  std::vector<uint16_t> script = {0x1C0D};
  pc::dos::ChildConsole console;
  console.keys = [&](bool) {
    // Gives the whole script to the first call, waiting or not, and an empty list to later ones.
    // The copy is made before the script is cleared.
    std::vector<uint16_t> keys = script;
    script.clear();
    return keys;
  };
  ASSERT_EQ(ExecProgram("C:\\COMMAND.COM", " /c stub keys 1 cd \\DOS exit 2", nullptr, console),
            pc::dos::kOk);
  EXPECT_EQ(GetReturnCode(), 2);
  EXPECT_EQ(TakeConsole(), "key 1C0D\r\ncd \\DOS -> 0\r\n");
  std::string dir;
  pc::dos::GetCurrentDirectory(0, dir);
  EXPECT_EQ(dir, "DOS");
}

// A child's clock goes on from its parent's, two levels down, and the parent's from the child's.
TEST_F(ExecScenario, ChildrenKeepTheParentsClock) {
  // A virtual clock with a fixed start makes the times below predictable.
  UseMachine("[clock]\nstart = \"1993-03-14 09:26:54\"\nmode = \"virtual\"\n");
  pc::bios::StartClock(false);
  // A second has about 18.2 ticks, so the product is formed before the division: 600 seconds give
  // 10923 ticks, and the added one carries the clock past the full ten minutes. Dividing first
  // would leave 18 ticks a second and fall almost seven seconds short.
  pc::bios::WaitUntilTick(pc::bios::ElapsedTicks() + 600 * 1193180 / 65536 + 1);  // 09:36:54
  // The first wait takes the clock from 09:36:54 to about 09:37:55, when the file is written. The
  // second takes it to about 09:38:56, which the parent must then read.
  ASSERT_EQ(ExecProgram("C:\\COMMAND.COM", " /c stub wait 61 write C:\\W.TXT wait 61"), pc::dos::kOk);
  EXPECT_EQ(TakeConsole(), "write C:\\W.TXT -> 0\r\n");
  pc::dos::Handle h = 0;
  ASSERT_EQ(pc::dos::OpenFile("C:\\W.TXT", pc::dos::kOpenRead, h), pc::dos::kOk);
  uint16_t date = 0, time = 0;
  ASSERT_EQ(pc::dos::GetFileDateTime(h, date, time), pc::dos::kOk);
  pc::dos::CloseFile(h);
  // DOS dates count years from 1980, so 1993 is 13, followed by month and day in the lower bits.
  EXPECT_EQ(date, (13 << 9) | (3 << 5) | 14);
  // DOS times count seconds in pairs: 55 / 2 gives 27, which reads back as 54.
  EXPECT_EQ(time, (9 << 11) | (37 << 5) | 27);  // 09:37:54
  pc::bios::DateTime now = pc::bios::Now();
  // Only hour and minute are compared, so a few extra ticks spent in starting the children do no
  // harm.
  EXPECT_EQ(now.hour * 60 + now.minute, 9 * 60 + 38);
}

TEST_F(ExecScenario, InteractiveUntilExit) {
  // A carriage return ends each typed line, as the Enter key would. The last line ends the command
  // processor, so it does not run out of keys.
  std::string typed = "echo hi\rcd tools\rexit\r";
  size_t next = 0;
  pc::dos::ChildConsole console;
  console.keys = [&](bool wait) {
    std::vector<uint16_t> keys;
    // Typed text comes as characters alone, with the scan code left at 0.
    if (wait && next < typed.size()) keys.push_back(static_cast<uint8_t>(typed[next++]));
    return keys;
  };
  // $p$g makes the prompt out of the current path and ">", so the expected text also proves that
  // "cd tools" took effect.
  std::vector<std::string> block = {"COMSPEC=C:\\COMMAND.COM", "PROMPT=$p$g"};
  ASSERT_EQ(ExecProgram("C:\\COMMAND.COM", "", &block, console), pc::dos::kOk);
  EXPECT_EQ(GetReturnCode(), 0);
  // The typed characters are echoed by the command processor, since the key callback prints
  // nothing. An empty line stands before each prompt.
  EXPECT_EQ(TakeConsole(), "\r\nC:\\>echo hi\r\nhi\r\n\r\nC:\\>cd tools\r\n\r\nC:\\TOOLS>exit\r\n");
}

TEST_F(ExecScenario, ShellTextIsOnlyEverText) {
  // This folder lies in the host's current directory, exactly where "rm -rf x" would strike if a
  // host shell ever read the text.
  std::filesystem::create_directories(folder_ / "x");
  HostFile("x/KEEP", "keep");
  EXPECT_EQ(RunShellCommand("stub args ; rm -rf x"), 0);
  EXPECT_EQ(RunShellCommand("echo $(touch pwned) `touch pwned2` ; rm -rf x"), 0);
  EXPECT_EQ(RunShellCommand("stub print \"$(touch pwned3)\""), 0);
  // The exit codes and the output do not settle it alone: the host folder must still hold its
  // file, and none of the files named after "touch" may exist.
  EXPECT_TRUE(HostExists("x/KEEP"));
  EXPECT_FALSE(HostExists("pwned"));
  EXPECT_FALSE(HostExists("pwned2"));
  EXPECT_FALSE(HostExists("pwned3"));
  EXPECT_EQ(TakeConsole(),
            "argv0=C:\\TOOLS\\STUB.EXE [args] [;] [rm] [-rf] [x]\r\n"
            "tail=[ args ; rm -rf x]\r\n"
            "$(touch pwned) `touch pwned2` ; rm -rf x\r\n"
            "$(touch pwned3)\r\n");
}

TEST_F(ExecScenario, TheCopyLineOfTheBootFilePatcher) {
  HostFile("c/CONFIG.SYS", "FILES=50\r\nBUFFERS=40\r\n");
  // The colon in "nul:" still means the device, so the line that reports the copied file is
  // swallowed and the console check below sees nothing.
  EXPECT_EQ(RunShellCommand("copy c:\\config.sys c:\\config.reb >nul:"), 0);
  EXPECT_EQ(ReadHostFile("c/CONFIG.REB"), "FILES=50\r\nBUFFERS=40\r\n");
  EXPECT_EQ(TakeConsole(), "");
}

TEST_F(ExecScenario, NoCommandProcessor) {
  UseMachine("", "");
  // COMSPEC still names C:\COMMAND.COM, but the file behind it is gone. The result is -1, which no
  // exit code between 0 and 255 can be mistaken for.
  std::filesystem::remove(folder_ / "c/COMMAND.COM");
  EXPECT_EQ(RunShellCommand("ver"), -1);
}

TEST_F(ExecScenario, ChainingCleansUpOnlyOnceTheProgramRuns) {
  bool cleaned = false;
  // When the program cannot start, ChainToProgram returns the DOS error and leaves the cleanup
  // alone, so the caller can carry on with its state whole.
  EXPECT_EQ(pc::dos::ChainToProgram("C:\\TOOLS\\NOPE.EXE", "", [&] { cleaned = true; }),
            pc::dos::kFileNotFound);
  EXPECT_FALSE(cleaned);
  try {
    // Once the program starts, the call does not return: it runs the cleanup and, when the program
    // is over, throws ProgramEnd with its exit code.
    pc::dos::ChainToProgram("C:\\TOOLS\\STUB.EXE", " print chained exit 9", [&] {
      cleaned = true;
      pc::dos::ConsoleWrite("cleanup\r\n");
    });
    ADD_FAILURE() << "a chained program returns only when it cannot start";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 9);
  }
  EXPECT_TRUE(cleaned);
  // The order matters: the caller's cleanup has finished before the first output of the new
  // program appears.
  EXPECT_EQ(TakeConsole(), "cleanup\r\nchained\r\n");
}

}  // namespace

namespace {

// Starts the command processor from a host command line, as a user does: the host options, then
// its DOS command line. Returns its exit code; out gets its standard output.
int RunFromHost(const std::vector<std::string>& options, const std::string& dosLine,
                std::string& out) {
  pc::dos::HostChild top;
  top.executable = std::string(BRIM_BIN_DIR) + "/brimcmd";
  // By convention the first argument is the program itself, with the options after it.
  top.arguments = {top.executable};
  top.arguments.insert(top.arguments.end(), options.begin(), options.end());
  // The "--" ends the host options, so "/c" and what follows belong to DOS. The DOS line is passed
  // as one argument, which keeps its spacing.
  top.arguments.insert(top.arguments.end(), {"--", "C:\\COMMAND.COM", dosLine});
  pc::dos::ChildHooks hooks;
  hooks.output = [&](std::string_view bytes) { out += bytes; };
  uint16_t returnCode = 0;
  // A child that did not start gives -1. Otherwise the full return code comes back, so a plain 5
  // also shows a normal termination, as other types would set the high byte.
  if (pc::dos::RunHostChild(top, hooks, returnCode) != pc::dos::kOk) return -1;
  return returnCode;
}

// The whole way from a host command line: the child's output relayed to standard output under
// --screen none.
TEST_F(ExecScenario, FromTheHostCommandLineToStandardOutput) {
  // The new process loads the machine file that SetUp wrote and so works on the same drive
  // folders.
  std::string out;
  EXPECT_EQ(RunFromHost({"--machine", (folder_ / "machine.toml").string(), "--screen", "none"},
                        "/c stub print relayed cd \\TOOLS exit 5", out),
            5);
  EXPECT_EQ(out, "relayed\r\ncd \\TOOLS -> 0\r\n");
}

// A child's output stands on the parent's screen where the parent's cursor was, and the parent's
// key script types for the child: the transcript at the key wait shows both.
TEST_F(ExecScenario, RelayedOutputOnTheTranscript) {
  // The key script belongs to the command processor at the top, yet it is the stub below it that
  // waits for a key and reports Enter as 1C0D.
  HostFile("keys.txt", "Enter\n");
  std::string out;
  EXPECT_EQ(RunFromHost({"--machine", (folder_ / "machine.toml").string(), "--keys",
                         (folder_ / "keys.txt").string(), "--transcript",
                         (folder_ / "transcript.txt").string()},
                        "/c stub print before-the-key keys 1 print after", out),
            0);
  EXPECT_EQ(out, "before-the-key\r\nkey 1C0D\r\nafter\r\n");
  std::string text = ReadHostFile("transcript.txt");
  size_t wait = text.find("--- key wait 1");
  ASSERT_NE(wait, std::string::npos) << text;
  size_t end = text.find("--- end of run");
  // Cuts out the screen as it was at the key wait. It must show the text printed before the key
  // and not yet "after", which may appear only in the part from the end marker on.
  std::string atWait = text.substr(wait, end - wait);
  EXPECT_NE(atWait.find("|before-the-key "), std::string::npos) << atWait;
  EXPECT_EQ(atWait.find("after"), std::string::npos) << atWait;
  EXPECT_NE(text.find("|after ", end), std::string::npos) << text;
}

}  // namespace

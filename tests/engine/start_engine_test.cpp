// Whole start-ups on a throw-away emulated PC, with containers built by the kit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/container_writer.h"
#include "kit/library_writer.h"
#include "meridune/library/library_state.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/script/command_line.h"
#include "meridune/engine/engine_state.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/engine/start_engine.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/program.h"
#include "tests/support/english_module.h"
#include "tests/support/temp_machine.h"

using namespace meridune;

namespace {

// Runs whole engine starts on a temporary emulated machine and checks how they end, what they
// print and which global state they leave. Container builds the bytes of an installer, a test
// writes them to a drive, and Start passes the command words to StartEngine and turns the
// ProgramEnd it throws into an exit code. The engine's state is reset at the beginning of a run,
// not at its end, so a test can inspect it afterwards. An exitCode still at -1 means that
// StartEngine returned without ending the program.
struct StartRun {
  int exitCode = -1;
  std::string console;
};

std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

std::string Container(kit::ContainerParts parts) {
  // Parts a test leaves empty get usable defaults, so Container({}) is a valid installer that
  // merely carries no script.
  if (parts.leading.empty()) parts.leading.assign(3000, 'M');
  if (parts.languageModule.empty()) parts.languageModule = test::EnglishModule();
  return Bytes(kit::BuildContainer(parts));
}

class StartUp : public ::testing::Test {
 protected:
  TempMachine pc;

  StartRun Start(std::vector<std::string> words) {
    ResetEngineState();
    // A handler from an earlier Start must not survive, or the version 10 run of
    // CriticalErrorHandlerOnlyBelowVersion10 would find the one installed under version 5.
    pc::dos::SetCriticalErrorHandler({});
    StartRun run;
    pc::dos::SetConsoleSink([&](std::string_view text) { run.console += text; });
    try {
      StartEngine(words);
    } catch (const pc::ProgramEnd& end) {
      run.exitCode = end.exitCode;
    }
    // The sink refers to the local run, so it has to be removed before run goes out of scope.
    pc::dos::SetConsoleSink({});
    return run;
  }
};

}  // namespace

TEST_F(StartUp, VersionAndUsageStillNeedTheTrailer) {
  pc.Write("C", "INSTALL.EXE", std::string(5000, 'x'));
  // The trailer is checked before these words are obeyed, so a file without one stops each of them
  // with exit code 31.
  for (const char* word : {"-v", "-h", "-?"}) {
    StartRun run = Start({"C:\\INSTALL.EXE", word});
    EXPECT_EQ(run.exitCode, 31) << word;
    EXPECT_NE(run.console.find("\nError Code 2229\n"), std::string::npos) << run.console;
  }
  pc.Write("C", "INSTALL.EXE", Container({}));
  StartRun version = Start({"C:\\INSTALL.EXE", "-V"});
  EXPECT_EQ(version.exitCode, 255);
  EXPECT_NE(version.console.find("\nINSTALL\n"), std::string::npos);
  EXPECT_NE(version.console.find("\nVersion 3.10c - INSTALL\n"), std::string::npos);
}

TEST_F(StartUp, DiagnosticRunReadsNothing) {
  StartRun run = Start({"C:\\NOSUCH.EXE", "-Q"});  // no container at all: -Q ends before reading it
  EXPECT_EQ(run.exitCode, 255);
  // Only the drive map's diagnostic lines: nothing of the container.
  EXPECT_EQ(run.console.rfind("\nFloppy drives present? INT: 11 ax = ", 0), 0u) << run.console;
  // An attempt to open the missing file would show up here as Error Code 2020, as it does for
  // GONE.EXE in the next test.
  EXPECT_EQ(run.console.find("Error"), std::string::npos) << run.console;
}

TEST_F(StartUp, TrailerAndModuleFailures) {
  struct Case {
    std::string container;
    std::vector<std::string> extra;
    int exitCode;
    std::string text;
  };
  // The damaged copy differs from a valid container in two bytes only, yet is refused with the
  // same code as a file with no trailer at all. In the table, trailer faults end with exit code 31
  // and faults of the language module with 255.
  std::string damaged = Container({});
  damaged[damaged.size() - 12] = 0xFF;  // ScriptOffset points past the end of the file
  damaged[damaged.size() - 13] = 0xFF;
  kit::ContainerParts unbound;
  unbound.moduleLabel = "[IMLUNBOUND]";
  const Case cases[] = {
      {std::string(100, 'x'), {}, 31, "\nError Code 2229\n"},
      {damaged, {}, 31, "\nError Code 2229\n"},
      {Container(unbound), {}, 255, "\nError Code 2230\n"},
      {Container({}), {"SPEAK", "GERMAN"}, 255, "\nError Code 2232\n"},
  };
  for (const Case& c : cases) {
    pc.Write("C", "INSTALL.EXE", c.container);
    std::vector<std::string> words = {"C:\\INSTALL.EXE"};
    words.insert(words.end(), c.extra.begin(), c.extra.end());
    StartRun run = Start(words);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.text;
    EXPECT_NE(run.console.find(c.text), std::string::npos) << run.console;
  }
  StartRun missing = Start({"C:\\GONE.EXE"});
  EXPECT_EQ(missing.exitCode, 255);
  EXPECT_NE(missing.console.find("\nError Code 2020, file C:\\GONE.EXE\n"), std::string::npos);
}

TEST_F(StartUp, ScriptSearchBesideTheContainer) {
  // The runs build on each other, as the files stay in place. No *.inf beside the container ends
  // with 1, a single one is run, and two leave the choice open and end with 255.
  pc.Write("C", "INST/INSTALL.EXE", Container({}));
  StartRun none = Start({"C:\\INST\\INSTALL.EXE"});
  EXPECT_EQ(none.exitCode, 1);

  pc.Write("C", "INST/ONE.INF", "EndScript\r\n");
  StartRun one = Start({"C:\\INST\\INSTALL.EXE"});
  EXPECT_EQ(one.exitCode, 0) << one.console;

  pc.Write("C", "INST/TWO.INF", "EndScript\r\n");
  StartRun two = Start({"C:\\INST\\INSTALL.EXE"});
  EXPECT_EQ(two.exitCode, 255);

  // A named script is read from the container's directory; the *.inf search is not made.
  pc.Write("C", "INST/JOB.INF", "Beep\r\n");
  StartRun named = Start({"C:\\INST\\INSTALL.EXE", "job.inf"});
  EXPECT_EQ(named.exitCode, 255);  // runs past its last statement
  // Exit code 255 alone would not tell this run from the undecided search before it; the stored
  // path and the statement Beep do.
  EXPECT_EQ(RunSettings.ScriptFileName, "C:\\INST\\JOB.INF");
  ASSERT_NE(ScriptPosition.ListHead, nullptr);
  EXPECT_EQ(*ScriptPosition.ListHead->Text, "Beep");
}

TEST_F(StartUp, EmbeddedScriptWithAndWithoutLibrary) {
  kit::ContainerParts parts;
  parts.script = "Beep\r\nEndScript\r\n";
  pc.Write("A", "INSTALL.EXE", Container(parts));
  pc.AddFixed('A', "A");
  StartRun plain = Start({"A:\\INSTALL.EXE"});
  EXPECT_EQ(plain.exitCode, 0) << plain.console;
  EXPECT_EQ(RunSettings.InstallFromDrive, 'A');
  EXPECT_FALSE(ScriptSources.LibraryInContainer);
  EXPECT_EQ(ScriptSources.ContainerDirectory, "A:\\");
  EXPECT_EQ(SystemValues.InstallFromDirectory, "A:\\");

  kit::LibrarySpec spec;
  kit::LibraryMember member;
  member.name = "A.TXT";
  member.data = {'a'};
  spec.members = {member};
  std::string error;
  parts.library = kit::BuildAppendedLibrary(spec, error);
  ASSERT_TRUE(parts.library) << error;
  // The same installer is written again with a library added, so the differences from the first
  // run come from the library.
  pc.Write("A", "INSTALL.EXE", Container(parts));
  StartRun withLibrary = Start({"A:\\INSTALL.EXE"});
  EXPECT_EQ(withLibrary.exitCode, 0) << withLibrary.console;
  EXPECT_TRUE(ScriptSources.LibraryInContainer);
  int lines = 0;
  for (StatementNode* n = ScriptPosition.ListHead; n; n = n->Next) ++lines;
  EXPECT_EQ(lines, 2);  // the library bytes are not read as script
}

TEST_F(StartUp, OnDriveWithANonLetterStopsAfterCompiling) {
  pc.Write("C", "INSTALL.EXE", Container({}));
  pc.Write("C", "JOB.INF", "EndScript\r\n");
  // The 5 is no drive letter, and the run ends with 255 although the script is a bare EndScript.
  // The word after it is not taken for the script's name; job.inf is.
  StartRun run = Start({"C:\\INSTALL.EXE", "ON", "DRIVE", "5", "eaten", "job.inf"});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(RunSettings.ScriptFileName, "C:\\JOB.INF");
}

// The question is asked in the attention colours; the answer sets the drive's media.
TEST_F(StartUp, OnDriveAsksWhetherTheDriveIsRemovable) {
  pc.Write("C", "INSTALL.EXE", Container({}));
  pc.Write("C", "JOB.INF", "EndScript\r\n");
  // These are BIOS key words, with the scan code in the high byte and the character in the low
  // one: 0x1579 is the Y key with 'y', 0x316E the N key with 'n'.
  for (std::uint16_t answer : {std::uint16_t{0x1579}, std::uint16_t{0x316E}}) {
    int questionAttr = -1;
    std::string questionRow;
    // Runs when the engine waits for a key, while the question is still on the screen. The 25 rows
    // of 80 cells are searched before the answer is typed, as the question may be gone afterwards.
    pc::bios::SetKeySource({[&](std::string_view) {
                              for (int r = 0; r < 25 && questionRow.empty(); ++r) {
                                std::string row;
                                for (int c = 0; c < 80; ++c) row += static_cast<char>(pc::bios::ReadCell(r * 80 + c) & 0xFF);
                                if (row.find("Is drive D a removeable disk") != std::string::npos) {
                                  questionRow = row;
                                  // The high byte of a cell is its colour attribute; column 40 is
                                  // the middle of the row, inside the question.
                                  questionAttr = pc::bios::ReadCell(r * 80 + 40) >> 8;
                                }
                              }
                              pc::bios::TypeKey(answer);
                            },
                            {}});
    StartRun run = Start({"C:\\INSTALL.EXE", "ON", "DRIVE", "D", "job.inf"});
    // The key source refers to questionRow and questionAttr, which end with this turn of the loop.
    pc::bios::SetKeySource({});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_FALSE(questionRow.empty());
    EXPECT_EQ(questionAttr, 0x4F);
    // PopupAttr keeps the attribute in its high byte. It is 3F after the run, not the 4F (bright
    // white on red) of the question, so the attention colour does not stick.
    EXPECT_EQ(Screen.PopupAttr, 0x3F00);
    // DriveMap counts from 0, so index 3 is D.
    EXPECT_EQ(DriveMap[3].DriveMedia, answer == 0x1579 ? kMediaRemovable : kMediaFixed);
  }
}

TEST_F(StartUp, TooLongWordIsRefused) {
  pc.Write("C", "INSTALL.EXE", Container({}));
  StartRun run = Start({"C:\\INSTALL.EXE", std::string(90, 'S') + ".INF"});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_NE(run.console.find("too long"), std::string::npos);
}

TEST_F(StartUp, OldDosFindsItsOwnExecutable) {
  // DOS 2 does not tell a program its own path, so the first word is no help and the engine looks
  // through C:\*.EXE for the marker. AAA has none, BBB has it out of reach and CCC is a real
  // container.
  pc.Configure([](pc::machine::MachineConfig& m) {
    m.dos.major = 2;
    m.dos.minor = 11;
  });
  pc.Write("C", "AAA.EXE", std::string(4000, 'x'));
  // The marker straddles the start of the last 2048 bytes: not found there.
  std::string straddle = std::string(4000, 'y');
  // The tail starts at 4000 - 2048 = 1952 and the marker at 1946, so 6 of its 12 characters lie on
  // each side. The replacement is as long as what it replaces, which keeps the file at 4000 bytes.
  straddle.replace(4000 - 2048 - 6, 12, "934730434875");
  pc.Write("C", "BBB.EXE", straddle);
  kit::ContainerParts parts;
  parts.script = "EndScript\r\n";
  pc.Write("C", "CCC.EXE", Container(parts));
  StartRun run = Start({"IGNORED"});
  EXPECT_EQ(run.exitCode, 0) << run.console;
  EXPECT_EQ(RunSettings.ContainerPath, "C:\\CCC.EXE");

  // CCC.EXE was the only match, so the search now fails, and the error names the pattern instead
  // of a single file.
  pc.Write("C", "CCC.EXE", "short");  // shorter than the searched tail: read whole
  StartRun none = Start({"IGNORED"});
  EXPECT_EQ(none.exitCode, 255);
  EXPECT_NE(none.console.find("\nError Code 2020, file C:\\*.EXE\n"), std::string::npos) << none.console;
}

TEST_F(StartUp, RelativeContainerPathTakesTheCurrentDrive) {
  pc.AddFixed('D', "D");
  kit::ContainerParts parts;
  parts.script = "EndScript\r\n";
  pc.Write("C", "INSTALL.EXE", Container(parts));
  // "-DPINSTALL.EXE" names no drive: the source is the current drive C:, not the letter I.
  StartRun run = Start({"D:\\IGNORED.EXE", "-DPINSTALL.EXE"});
  EXPECT_EQ(run.exitCode, 0) << run.console;
  // The program's path would give D and the first letter of the option's value I; C shows that
  // neither was used.
  EXPECT_EQ(RunSettings.InstallFromDrive, 'C');
}

TEST_F(StartUp, CriticalErrorHandlerOnlyBelowVersion10) {
  kit::ContainerParts parts;
  parts.script = "EndScript\r\n";
  pc.Write("C", "INSTALL.EXE", Container(parts));
  for (int major : {5, 10}) {
    pc.Configure([major](pc::machine::MachineConfig& m) { m.dos.major = static_cast<std::uint8_t>(major); });
    StartRun run = Start({"C:\\INSTALL.EXE", "-DG1"});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    // The trace line is printed either way; the handler is installed only under DOS proper.
    EXPECT_NE(run.console.find("Installing critical error handler\n"), std::string::npos);
    EXPECT_EQ(pc::dos::HasCriticalErrorHandler(), major < 10) << major;
  }
}

/*
 * Checks how the words of the command line turn into settings. Parse clears the global RunSettings
 * and StartupWords and runs ParseCommandLine, which puts accepted values in the first and notes
 * about unusable words in the second. The closing tests cover what builds on those settings:
 * placing the script name beside the container, deriving the program name and filling the numbered
 * slots. As the records are global, each set of words needs cleared ones first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meridune/script/command_line.h"
#include "meridune/script/run_settings.h"

using namespace meridune;

namespace {

void Parse(std::vector<std::string> words) {
  // Both records are replaced before parsing; otherwise a switch from an earlier case would still
  // be set and hide a missing one.
  RunSettings = RunSettingsRecord{};
  StartupWords = StartupWordsRecord{};
  ParseCommandLine(words);
}

}  // namespace

TEST(CommandLine, SwitchesInAnyCaseAndEitherPrefix) {
  struct Case {
    std::vector<std::string> words;
    std::uint16_t info, debug;
    std::uint8_t mono, locked, direct, diagnostic, queue;
  };
  // DirectVideo is 1 unless -c clears it, and -c also sets ScriptVideoLocked. The -DG digits set
  // single bits, so 3 gives 4. Unknown switches and a -DG without a digit from 1 to 3 change
  // nothing.
  const Case cases[] = {
      {{"-?"}, 3, 0, 0, 0, 1, 0, 0},
      {{"-h"}, 3, 0, 0, 0, 1, 0, 0},
      {{"/v"}, 2, 0, 0, 0, 1, 0, 0},
      {{"-c"}, 0, 0, 0, 1, 0, 0, 0},
      {{"-M"}, 0, 0, 1, 0, 1, 0, 0},
      {{"-q"}, 0, 0, 0, 0, 1, 1, 0},
      {{"/x"}, 0, 0, 0, 0, 1, 0, 1},
      {{"-X"}, 0, 0, 0, 0, 1, 0, 1},
      {{"-dg1"}, 0, 1, 0, 0, 1, 0, 0},
      {{"-DG3"}, 0, 4, 0, 0, 1, 0, 0},
      {{"-DG4", "-DGx", "-Dz", "-Z"}, 0, 0, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Parse(c.words);
    SCOPED_TRACE(c.words[0]);
    EXPECT_EQ(RunSettings.InfoRequests, c.info);
    EXPECT_EQ(RunSettings.DebugFlags, c.debug);
    EXPECT_EQ(RunSettings.ForceMonochrome, c.mono);
    EXPECT_EQ(RunSettings.ScriptVideoLocked, c.locked);
    EXPECT_EQ(RunSettings.DirectVideo, c.direct);
    EXPECT_EQ(RunSettings.DiagnosticRun, c.diagnostic);
    EXPECT_EQ(RunSettings.QueueFromCommandLine, c.queue);
  }
}

TEST(CommandLine, WordsWithValues) {
  // The log name keeps its case, while library and script names are stored in capitals.
  Parse({"-DG2trace.log", "-DPA:\\SETUP.EXE", "disk1.pvl", "job.inf", "second.inf"});
  EXPECT_EQ(RunSettings.DebugFlags, 2);
  EXPECT_EQ(RunSettings.StatementLogName, "trace.log");
  EXPECT_EQ(RunSettings.InfoRequests, 4);
  EXPECT_EQ(RunSettings.ContainerPath, "A:\\SETUP.EXE");
  EXPECT_EQ(RunSettings.LibraryPath, "DISK1.PVL");
  EXPECT_EQ(RunSettings.LibraryNamed, 1);
  EXPECT_EQ(RunSettings.ScriptFileName, "SECOND.INF");  // the later name wins

  // Neither ".PVLX" nor the numeric ".001" is exactly ".PVL", yet both words count as libraries
  // and not as script names.
  Parse({"LIB.PVLX"});
  EXPECT_EQ(RunSettings.LibraryPath, "LIB.PVLX");
  Parse({"A:\\LIB.001"});
  EXPECT_EQ(RunSettings.LibraryPath, "A:\\LIB.001");
}

TEST(CommandLine, SpeakNamesTheModuleOnce) {
  // SPEAK takes the next word as its value. The extension is added only when missing, and the name
  // keeps its case.
  Parse({"speak", "german"});
  EXPECT_EQ(RunSettings.LanguageModuleName, "german.LRM");
  EXPECT_EQ(RunSettings.InfoRequests, 8);
  Parse({"SPEAK", "german.lrm"});
  EXPECT_EQ(RunSettings.LanguageModuleName, "german.lrm");
  Parse({"job.inf", "speak"});  // nothing after SPEAK: ignored
  EXPECT_EQ(RunSettings.InfoRequests, 0);
  EXPECT_EQ(RunSettings.ScriptFileName, "JOB.INF");
}

TEST(CommandLine, OnDrive) {
  // The three words are consumed together, so "job.inf" is still seen as the script name. The
  // drive letter is stored as a capital.
  Parse({"on", "drive", "c", "job.inf"});
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
  EXPECT_EQ(RunSettings.InstallationDriveForced, 1);
  EXPECT_EQ(RunSettings.ScriptFileName, "JOB.INF");
  EXPECT_FALSE(StartupWords.OnDriveInvalid);

  // A non-letter consumes the word after it too.
  Parse({"ON", "DRIVE", "5", "eaten.inf", "kept.inf"});
  EXPECT_TRUE(StartupWords.OnDriveInvalid);
  EXPECT_EQ(StartupWords.OnDriveWord, "5");
  EXPECT_EQ(RunSettings.ScriptFileName, "KEPT.INF");
  EXPECT_EQ(RunSettings.InstallationDriveForced, 0);

  Parse({"ON", "DRIVE"});  // at the end: the non-letter case with an empty name
  EXPECT_TRUE(StartupWords.OnDriveInvalid);
  EXPECT_EQ(StartupWords.OnDriveWord, "");

  Parse({"on"});  // a lone ON is an ordinary word
  EXPECT_FALSE(StartupWords.OnDriveInvalid);
  EXPECT_EQ(RunSettings.ScriptFileName, "ON");
}

// The longest text that fits is 79 characters. For -DG2 the name after the switch is measured, but
// TooLongWord reports the whole word.
TEST(CommandLine, WordTooLongForItsFieldIsRefusedNotCut) {
  const std::string longName(80, 'A');
  for (const std::string& word : {longName + ".INF", longName + ".PVL", "-DG2" + longName}) {
    Parse({word});
    EXPECT_EQ(StartupWords.TooLongWord, word);
  }
  // The length is checked with the extension added: 76 characters would fit alone, but 80 do not.
  Parse({"speak", std::string(76, 'G')});  // 76 + ".LRM" is 80
  EXPECT_FALSE(StartupWords.TooLongWord.empty());
  Parse({std::string(79, 'B')});
  EXPECT_TRUE(StartupWords.TooLongWord.empty());
}

// A script name with a drive of its own stays as it is, and so does one whose container path has
// no directory. In the last case the directory takes 74 characters and the name 7, and 81 do not
// fit.
TEST(CommandLine, ScriptNamePlacedInContainerDirectory) {
  struct Case {
    std::string container, script, placed;
    bool ok;
  };
  const Case cases[] = {
      {"C:\\INST\\MERIDUNE.EXE", "JOB.INF", "C:\\INST\\JOB.INF", true},
      {"C:\\INST\\MERIDUNE.EXE", "A:JOB.INF", "A:JOB.INF", true},
      {"C:\\INST\\MERIDUNE.EXE", "A:\\JOB.INF", "A:\\JOB.INF", true},
      {"MERIDUNE.EXE", "JOB.INF", "JOB.INF", true},
      {"C:\\" + std::string(70, 'D') + "\\M.EXE", "JOB.INF", "", false},
  };
  for (const Case& c : cases) {
    RunSettings = RunSettingsRecord{};
    StartupWords = StartupWordsRecord{};
    // PlaceScriptName takes no arguments and reads both names from RunSettings, so they must be
    // set before the call.
    RunSettings.ContainerPath = c.container;
    RunSettings.ScriptFileName = c.script;
    EXPECT_EQ(PlaceScriptName(), c.ok) << c.container;
    if (c.ok) {
      EXPECT_EQ(RunSettings.ScriptFileName, c.placed);
    }
  }
}

TEST(CommandLine, ProgramNameAndSlots) {
  EXPECT_EQ(ProgramNameOf("C:\\INST\\install.exe"), "INSTALL");
  EXPECT_EQ(ProgramNameOf("A:SETUP.EXE"), "SETUP");
  EXPECT_EQ(ProgramNameOf("noext"), "NOEXT");

  RunSettings = RunSettingsRecord{};
  RunSettings.ContainerPath = "A:\\INSTALL.EXE";
  std::vector<std::string> words;
  for (int i = 1; i <= 11; ++i) words.push_back("w" + std::to_string(i));
  // Word n goes to slot n because slot 0 holds the container path. The long first word is cut to
  // 254 characters, and the two words beyond the ninth must not disturb slot 9.
  words[0] = std::string(300, 'x');
  FillCommandLineSlots(words);
  EXPECT_EQ(CommandLineSlots[0], "A:\\INSTALL.EXE");
  EXPECT_EQ(CommandLineSlots[1].size(), 254u);
  EXPECT_EQ(CommandLineSlots[9], "w9");
}

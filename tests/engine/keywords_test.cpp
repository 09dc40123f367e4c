// Each condition keyword true and false on machine files, and the state the keywords read.
#include <gtest/gtest.h>

#include "meridune/script/run_settings.h"
#include "meridune/script/system_file_edit_state.h"
#include "tests/support/condition_fixture.h"

namespace meridune::test {
namespace {

using Keywords = ConditionTest;

// Puts condition keywords to Decide and compares the text that comes back: true, false, or E and
// an error number. Keywords about the machine are tested by loading a machine description; these
// drives give each drive keyword a letter that fits, and B is left out as an absent one. Keywords
// about the engine are tested by writing the global flags they read. Other tests cover the order
// of expansion, malformed operands, the sizes of the media classes and a drive with no disk.
constexpr const char* kDrives =
    "[drive.A]\nkind = \"floppy\"\nroot = \"a\"\n[drive.C]\nroot = \"c\"\n"
    "[drive.D]\nkind = \"ram\"\nroot = \"d\"\ntotal = \"1M\"\n"
    "[drive.E]\nkind = \"bernoulli\"\nroot = \"e\"\ntotal = \"20M\"\n"
    "[drive.F]\nkind = \"network\"\nroot = \"f\"\n[drive.G]\nkind = \"cdrom\"\nroot = \"g\"\n";

struct Row {
  const char* hardware;  // lines of [hardware]
  const char* condition;
  const char* expected;
};

TEST_F(Keywords, MachineKeywordsTrueAndFalse) {
  // Media classes are not exclusive: C: answers to FIXED and UNKNOWN alike, while the absent Q:
  // answers to UNKNOWN but not to FIXED.
  const Row rows[] = {
      {"cpu = \"8086\"", "808X", "true"},
      {"cpu = \"8086\"", "80286", "false"},
      {"cpu = \"80188\"", "8018X", "true"},
      {"cpu = \"80286\"", "80286", "true"},
      {"cpu = \"80386\"", "80386", "true"},
      {"cpu = \"80386\"", "80486", "false"},
      {"cpu = \"80486\"", "80486", "true"},
      {"coprocessor = true", "MATHCOPROCESSORPRESENT", "true"},
      {"coprocessor = false", "MathCoprocessorPresent", "false"},
      {"video = \"CGA\"", "CGA", "true"},
      {"video = \"VGA\"", "CGA", "false"},
      {"video = \"EGA\"", "EGA", "true"},
      {"video = \"VGA\"", "VGA", "true"},
      {"video = \"EGA\"", "VGA", "false"},
      {"video = \"MCGA\"", "MCGA", "true"},
      {"video = \"PGA\"", "PGA", "true"},
      {"video = \"MDA\"", "MDA", "true"},
      {"video = \"MDA\"", "HGC", "false"},
      {"video = \"HGC\"", "HGC", "true"},
      {"video = \"HGC\"", "HGCPLUS", "true"},  // HGC is tried first and begins HGCPLUS
      {"video = \"HGCPLUS\"", "HGCPLUS", "true"},
      {"video = \"VGA\"", "HGCPLUS", "false"},
      {"video = \"INCOLOR\"", "HERCULESINCOLOR", "true"},
      {"video = \"VGA\"", "HERCULESINCOLOR", "false"},
      {"enhanced_keyboard = true", "ENHANCEDKEYBOARD", "true"},
      {"enhanced_keyboard = false", "ENHANCEDKEYBOARD", "false"},
      {"ansi_driver = true", "ANSILOADED", "true"},
      {"ansi_driver = false", "ANSILOADED", "false"},
      {"append = true", "APPENDLOADED", "true"},
      {"append = false", "APPENDLOADED", "false"},
      {"assign = true", "ASSIGNLOADED", "true"},
      {"assign = false", "ASSIGNLOADED", "false"},
      {"share = true", "SHARELOADED", "true"},
      {"share = false", "SHARELOADED", "false"},
      {"micro_channel = true", "MICROCHANNEL", "true"},
      {"micro_channel = false", "MICROCHANNEL", "false"},
      {"netware = true", "NOVELLLOADED", "true"},
      {"netware = false", "NOVELLLOADED", "false"},
      {"", "NETWORK", "true"},
      {"", "WINDOWS", "false"},
      {"", "OS2", "false"},
      {"", "DRIVEISPRESENT c", "true"},
      {"", "DRIVEISPRESENT B", "false"},
      {"", "DRIVEISPRESENT Z", "false"},
      {"", "DRIVEISREMOTE f", "true"},
      {"", "DRIVEISREMOTE C", "false"},
      {"", "DRIVEISREMOVEABLE a", "true"},
      {"", "DRIVEISREMOVEABLE C", "false"},
      {"", "DRIVEISCDROM g", "true"},
      {"", "DRIVEISCDROM C", "false"},
      {"", "DRIVEISRAM d", "true"},
      {"", "DRIVEISRAM C", "false"},
      {"", "DRIVEISBERNOULLI e", "true"},
      {"", "DRIVEISBERNOULLI C", "false"},
      {"", "DRIVEISREADY c", "true"},
      {"", "MEDIACLASSOF A: = FLOPPY144", "true"},
      {"", "MEDIACLASSOF a = floppy360", "false"},
      {"", "MEDIACLASSOF C: = FIXED", "true"},
      {"", "MEDIACLASSOF C: = UNKNOWN", "true"},
      {"", "MEDIACLASSOF C: = OTHER", "false"},
      {"", "MEDIACLASSOF Q: = UNKNOWN", "true"},
      {"", "MEDIACLASSOF Q: = FIXED", "false"},  // an absent drive has no space
  };
  for (const Row& row : rows) {
    // The machine is loaded anew for each row. A row with empty hardware leaves the [hardware]
    // section blank and so asks about the drives or the defaults.
    LoadMachine(std::string("[hardware]\n") + row.hardware + "\n" + kDrives);
    EXPECT_EQ(Decide(row.condition), row.expected) << row.hardware << " / " << row.condition;
  }
}

TEST_F(Keywords, EngineStateKeywords) {
  struct StateRow {
    const char* condition;
    void (*set)();
  };
  const StateRow rows[] = {
      {"COPYFILESINPROGRESS", [] { CommandInProgressFlags = CopyFilesInProgress; }},
      {"GETQUEDFILESINPROGRESS", [] { CommandInProgressFlags = GetQuedFilesInProgress; }},
      {"DETERMINEINSTALLATIONDRIVEINPROGRESS", [] { CommandInProgressFlags = DetermineInstallationDriveInProgress; }},
      {"DETERMINEINSTALLATIONDIRECTORYINPROGRESS",
       [] { CommandInProgressFlags = DetermineInstallationDirectoryInProgress; }},
      {"MODIFYTEXTFILEINPROGRESS", [] { CommandInProgressFlags = ModifyTextFileInProgress; }},
      {"MODIFYAUTOEXECBATINPROGRESS", [] { CommandInProgressFlags = ModifyAutoexecBatInProgress; }},
      {"MODIFYCONFIGSYSINPROGRESS", [] { CommandInProgressFlags = ModifyConfigSysInProgress; }},
      {"MODIFYSTARTUPCMDINPROGRESS", [] { CommandInProgressFlags = ModifyStartupCmdInProgress; }},
      {"AUTOEXECBATMODIFIED", [] { SystemFileEditState.ModifiedFiles = AutoexecBatModified; }},
      {"CONFIGSYSMODIFIED", [] { SystemFileEditState.ModifiedFiles = ConfigSysModified; }},
      {"WININIMODIFIED", [] { SystemFileEditState.ModifiedFiles = WinIniModified; }},
      {"BOOTFILESMODIFIED", [] { SystemFileEditState.ModifiedFiles = 0x40; }},  // a backup was made
      {"TEXTFILEMODIFIED", [] { SystemFileEditState.TextFileModified = 1; }},
      {"ESCAPED", [] { RunSettings.Escaped = 1; }},
  };
  for (const StateRow& row : rows) {
    // A row goes through three states. With all flags set the keyword must hold even with an X
    // stuck to its end, with all cleared it must not, and with its own flag alone it must hold
    // again. A keyword that read the wrong bit could pass the first two checks but would fail the
    // last.
    CommandInProgressFlags = 0xFF;
    SystemFileEditState.ModifiedFiles = 0xFF;
    SystemFileEditState.TextFileModified = 1;
    RunSettings.Escaped = 1;
    EXPECT_EQ(Decide(std::string(row.condition) + "X"), "true") << row.condition;  // operands may follow
    CommandInProgressFlags = 0;
    SystemFileEditState = {};
    RunSettings.Escaped = 0;
    EXPECT_EQ(Decide(row.condition), "false") << row.condition;
    row.set();
    EXPECT_EQ(Decide(row.condition), "true") << row.condition;
  }
  // ESCAPED has to stay the last row: its set function leaves Escaped at 1, and only the keyword's
  // own reading brings it back to 0. With another row last, the loop's reset would already have
  // cleared the flag and this check would prove nothing.
  EXPECT_EQ(Decide("ESCAPED"), "false");  // the test cleared it
}

TEST_F(Keywords, KeywordIsTestedBeforeValueFunctionsInsideItAreExpanded) {
  StandInValueFunction("INSTALLATIONDRIVE", "C");  // held by the in-progress keyword
  CommandInProgressFlags = DetermineInstallationDriveInProgress;
  EXPECT_EQ(Decide("DETERMINEINSTALLATIONDRIVEINPROGRESS"), "true");
  // A variable that holds a keyword is still expanded first.
  EXPECT_EQ(Decide("[String1]", {{"[String1]", "DETERMINEINSTALLATIONDRIVEINPROGRESS"}}), "false");
  // False only because the flag still names the drive step. INSTALLATIONDRIVE does not occur in
  // this keyword, so it survives the expansion whole and holds once the flag is switched.
  EXPECT_EQ(Decide("[String1]", {{"[String1]", "DETERMINEINSTALLATIONDIRECTORYINPROGRESS"}}), "false");
  CommandInProgressFlags = DetermineInstallationDirectoryInProgress;
  EXPECT_EQ(Decide("[String1]", {{"[String1]", "DETERMINEINSTALLATIONDIRECTORYINPROGRESS"}}), "true");
  // A Logical variable's value (Y or N) names no keyword.
  EXPECT_EQ(Decide("[YesOrNo1]", {{"[YesOrNo1]", "Y"}}), "false");
}

TEST_F(Keywords, CompletionStatus) {
  // DONTCARE holds before this test has set a status. A missing or unknown status word gives E33,
  // while FINISHED X without an equals sign gives E35.
  const std::pair<const char*, const char*> rows[] = {
      {"COMPLETIONSTATUS = DONTCARE", "true"},  {"completionstatus = dontcare", "true"},
      {"COMPLETIONSTATUS = FINISHED", "false"}, {"COMPLETIONSTATUS = [String1]", "false"},
      {"COMPLETIONSTATUS", "E33"},             {"COMPLETIONSTATUS =", "E33"},
      {"COMPLETIONSTATUS FINISHED X", "E35"},  {"COMPLETIONSTATUS = DONE", "E33"},
  };
  for (const auto& [condition, expected] : rows)
    EXPECT_EQ(Decide(condition, {{"[String1]", "unfinished"}}), expected) << condition;
  // Status 1 answers to UNFINISHED and 2 to FINISHED; the word may come from a variable and in
  // lower case.
  CompletionStatus = 1;
  EXPECT_EQ(Decide("COMPLETIONSTATUS = [String1]", {{"[String1]", "unfinished"}}), "true");
  CompletionStatus = 2;
  EXPECT_EQ(Decide("COMPLETIONSTATUS = FINISHED"), "true");
}

TEST_F(Keywords, MediaClassBounds) {
  struct SizeRow {
    const char* total;
    const char* classes;  // the classes that hold, in table order; FLOPPY120 begins above 730122
  };
  // Each size must fall into exactly one of the five classes. 730112 lies 10 bytes below 730122,
  // so FLOPPY720 holds and FLOPPY120 does not yet.
  const SizeRow rows[] = {
      {"362496", "FLOPPY360"},           {"730112", "FLOPPY720"}, {"1213952", "FLOPPY120"},
      {"1457664", "FLOPPY144"},          {"20M", "FIXED"},
  };
  // UNKNOWN is not among the names, since it can hold together with another class, as it does for
  // C: above. Their order decides the text in held, which would list two classes if their ranges
  // overlapped.
  const char* names[] = {"FLOPPY360", "FLOPPY720", "FLOPPY120", "FLOPPY144", "FIXED"};
  for (const SizeRow& row : rows) {
    LoadMachine(std::string("[drive.C]\nroot = \"c\"\n[drive.D]\nroot = \"d\"\ntotal = \"") + row.total + "\"\n");
    std::string held;
    for (const char* name : names)
      if (Decide(std::string("MEDIACLASSOF D: = ") + name) == "true") held += (held.empty() ? "" : " ") + std::string(name);
    EXPECT_EQ(held, row.classes) << row.total;
  }
}

TEST_F(Keywords, MissingOrWrongOperands) {
  // The directory and drive keywords have an error number each, but the four media keywords share
  // E134, here even with a drive given. DRIVEISREADY is stricter than its neighbours: C: with its
  // colon and the letter Q both give E105, where DRIVEISPRESENT Z is simply false. As for the odd
  // operands, [ is the character right after Z and \xC4 lies outside ASCII.
  const std::pair<const char*, const char*> rows[] = {
      {"DIRECTORYALLOWABLE", "E142"}, {"DIRECTORYEXISTS", "E145"},    {"DIRECTORYISEMPTY", "E148"},
      {"DRIVEISBERNOULLI", "E143"},   {"DRIVEISCDROM", "E116"},       {"DRIVEISPRESENT", "E151"},
      {"DRIVEISRAM", "E152"},         {"DRIVEISREADY", "E105"},       {"DRIVEISREMOTE", "E153"},
      {"DRIVEISREMOVEABLE", "E154"},  {"FILEEXISTS", "E61"},          {"FILEISINLIBRARY", "E64"},
      {"MEDIACLASSOF", "E125"},       {"MEDIACLASSOF C: =", "E125"},  {"MEDIACLASSOF 1 = FIXED", "E125"},
      {"MEDIACLASSOF C: x FIXED", "E125"},
      {"DRIVEISPRESENT 1", "E151"},   {"DRIVEISREMOTE [", "E153"},    {"DRIVEISRAM \xC4", "E152"},
      {"DRIVEISREADY C:", "E105"},    {"DRIVEISREADY Q", "E105"},     {"DRIVEISREADY 1", "E105"},
      {"MEDIACOUNT", "E134"},         {"MEDIAISEMPTY A", "E134"},     {"MEDIAISFORMATTED A", "E134"},
      {"MEDIAISWRITEPROTECTED A", "E134"},
  };
  for (const auto& [condition, expected] : rows) EXPECT_EQ(Decide(condition), expected) << condition;
}

TEST_F(Keywords, DriveWithoutADiskIsNotReadyAndShowsNoPopup) {
  LoadMachine(std::string("[drive.A]\nkind = \"floppy\"\nroot = \"a\"\ndisk = 0\n[drive.C]\nroot = \"c\"\n"));
  // With the handler in place, a failed access to the empty drive could be reported through it.
  // The two fields checked below show that the question leaves no error pending and popups
  // enabled.
  InstallCriticalErrorHandler();
  EXPECT_EQ(Decide("DRIVEISREADY a"), "false");
  EXPECT_EQ(CriticalErrorState.CriticalErrorOccurred, 0);
  EXPECT_EQ(CriticalErrorState.PopupEnabled, 1);
  EXPECT_EQ(Decide("DRIVEISREADY C"), "true");
}

}  // namespace
}  // namespace meridune::test

// Each value function's text on an emulated PC: its value, its argument and how the piece is
// rebuilt around it (the text before as written or upper-cased, and after).
#include <gtest/gtest.h>

#include <regex>

#include "meridune/script/script_errors.h"
#include "meridune/script/system_variables.h"
#include "meridune/system/drive_queries.h"
#include "meridune/system/machine_queries.h"
#include "platform/bios/clock.h"
#include "platform/dos/expanded_memory.h"
#include "platform/dos/memory.h"
#include "platform/machine/settings.h"
#include "tests/values/values_fixture.h"

namespace meridune::test {
namespace {

// The list outlives a single test, so SetUp empties it. ArgumentsReachTheServices also empties it
// before each of its cases.
std::vector<std::string> Asked;  // what the service stand-ins were asked

class ValueFunctions : public ValuesTest {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    Asked.clear();
    ValueSources.FileSize = [](std::string_view path) {
      Asked.emplace_back(path);
      return std::int32_t{5};
    };
    ValueSources.BackupNameFor = [](std::string_view file) {
      Asked.emplace_back(file);
      return std::string("C:\\CONFIG.BAK");
    };
    ValueSources.TempDirectory = [](std::int32_t bytes) {
      Asked.push_back(std::to_string(bytes));
      return std::string("D:\\ISFYZQVO.TWJ");
    };
    // The block has to be laid out after the environment is set, or the lookups of PATH would not
    // see these entries.
    machine.Configure([](pc::machine::MachineConfig& m) { m.environment = {{"PATH", "C:\\DOS"}, {"windir", "C:\\WIN"}}; });
    pc::dos::ResetMemory();  // the master environment block is laid out anew
    // Writing the file also brings C:\INSTALL into being, which DateTimeAndDirectoryForms later
    // makes the current directory.
    machine.Write("C", "INSTALL/X.DAT", "");
    // Slot 2 gets no value here. The expected text joins slots 0 and 1 with a blank and ends
    // there, so slot 3 must not show up.
    CommandLineSlots[0] = "A:\\INSTALL.EXE";
    CommandLineSlots[1] = "on";
    CommandLineSlots[3] = "unreached";
  }
};

TEST_F(ValueFunctions, TextAroundTheNameAndTheArgument) {
  // The codes differ from one another, so a function that read the wrong one would give a wrong
  // number.
  DosExitCode = 3;
  DosErrorCode = 129;
  ScriptErrorCode = kDeclinedWarningCode;
  SystemValues.QueuedTotalSize = 1234;
  // Only the argument itself is consumed: FREESPACEONDRIVE c: takes the letter and leaves the
  // colon. With two names in a piece, the first replacement can change what surrounds the second,
  // as where "ext" comes out as "EXT".
  const std::pair<const char*, std::string> cases[] = {
      {"x DOSEXITCODE y", "x 3 Y"},
      {"x OSEXITCODE", "x 3"},
      {"DOSERRORCODE/OSERRORCODE", "129/129"},
      {"DOSVERSION OSVERSION", "6.20 6.20"},
      {"Size SIZEOFFILE c:\\x.dat", "SIZE 5"},
      {"CommandLineParameterWith x", "A:\\INSTALL.EXE onPARAMETERWITH X"},
      {"free FREESPACEONDRIVE c: left", "free " + std::to_string(GetDriveFreeSpace(3)) + ": LEFT"},
      {"TOTALSPACEONDRIVE\tC", std::to_string(GetDriveTotalSpace(3))},
      {"label VOLUMELABELOF c", "label DISK1ABC"},
      {"ENVIRONMENTSTRINGFOR path; x", " x"},  // the name runs to the blank
      {"ENVIRONMENTSTRINGFOR path x", "C:\\DOS x"},
      // The name is upper-cased and the environment is matched as written: windir is unreachable.
      {"ENVIRONMENTSTRINGFOR windir", ""},
      {"EMSVERSION", "0"},
      {"YESCHARACTER/NOCHARACTER", "Y/N"},
      {"at CURRENTDIRECTORY", "at C:\\"},
      {"drive INSTALLATIONDRIVE.", "drive ."},
      {"ScriptErrorCode", "9999"},
      {"need QUESIZE bytes", "need 1234 bytes"},
      {"TEXTLINECOUNT PATHLINENUMBER", "0 0"},
      {"MAINMEMORY", std::to_string(GetBaseMemoryKb())},
      {"xms XMSMEMORYAVAILABLE ext EXTENDEDMEMORYAVAILABLE", "xms " + std::to_string(GetXmsFreeKb()) + " EXT " +
                                                                  std::to_string(GetExtendedMemoryKb())},
      {"no function here", "no function here"},
      {"FREESPACEONDRIVE 1", "error 2005"},
      {"FREESPACEONDRIVE", "error 2005"},
      {"ENVIRONMENTSTRINGFORPATH", "error 2051"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Expanded(text), expected) << text;
}

TEST_F(ValueFunctions, ArgumentsReachTheServices) {
  const std::pair<const char*, const char*> cases[] = {
      {"size SIZEOFFILE c:\\Config.Sys", "c:\\Config.Sys"},
      // At the very end of the piece the argument is empty: nothing past the text is read.
      {"SIZEOFFILE", ""},
      {"a BACKUPNAMEFOR   c:\\config.sys   then more", "C:\\CONFIG.SYS"},
      {"TEMPDIRECTORY 500000\\SWAP", "500000"},
      // Twenty digits wrap in 32 bits.
      {"TEMPDIRECTORY 99999999999999999999", "1661992959"},
  };
  // The service must be asked exactly once per expansion. SIZEOFFILE hands on the path as written,
  // BACKUPNAMEFOR upper-cased and without the blanks around it, and TEMPDIRECTORY the number up to
  // the first character that is not a digit.
  for (const auto& [text, asked] : cases) {
    Asked.clear();
    Expanded(text);
    // Stops the test here if nothing was asked, since Asked[0] would then not exist.
    ASSERT_EQ(Asked.size(), 1u) << text;
    EXPECT_EQ(Asked[0], asked) << text;
  }
  EXPECT_EQ(Expanded("a BACKUPNAMEFOR c:\\config.sys then more"), "A C:\\CONFIG.BAK THEN MORE");
  EXPECT_EQ(Expanded("TEMPDIRECTORY 500000\\swap"), "D:\\ISFYZQVO.TWJ\\SWAP");
}

TEST_F(ValueFunctions, DateTimeAndDirectoryForms) {
  // Both settings must be in place before StartClock. The year is shown as years since 1900, so
  // 2001 gives 101.
  pc::machine::OverrideSetting("clock", "start", "2001-03-05 00:05:09");
  pc::machine::OverrideSetting("clock", "mode", "virtual");
  pc::bios::StartClock(false);
  EXPECT_EQ(Expanded("on SYSTEMDATE at SYSTEMTIME"), "on 03/05/101 at 00:05:09");
  ASSERT_EQ(pc::dos::ChangeDirectory("C:\\INSTALL"), pc::dos::kOk);
  EXPECT_EQ(Expanded("CURRENTDIRECTORY"), "C:\\INSTALL\\");
  HardwareProfile.DosMajor = 10;
  HardwareProfile.DosMinorTens = 10;
  EXPECT_EQ(Expanded("DOSVERSION"), "10.10");
  pc::machine::ClearSettings();
}

TEST_F(ValueFunctions, EmsVersionHasAPointAfterItsFirstDigit) {
  pc::machine::OverrideSetting("hardware", "ems", "true");
  pc::machine::OverrideSetting("hardware", "ems_version", "3.2");
  // Expanded memory is set up again after the settings change, and once more after they are
  // cleared, so that later tests do not find it present.
  pc::dos::ResetExpandedMemory();
  EXPECT_EQ(Expanded("EMSVERSION"), "3.20");
  pc::machine::ClearSettings();
  pc::dos::ResetExpandedMemory();
}

TEST_F(ValueFunctions, AnUnreadableLabelWarnsAndGivesNothing) {
  // The drives count from 0 here, so index 2 is C, which GetDriveFreeSpace and GetDriveTotalSpace
  // number 3.
  machine.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->label = ""; });
  // Whenever the program waits for a key, one is typed for it, so the warning cannot hold up the
  // test.
  pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1559); }, .poll = [] {}});
  EXPECT_EQ(Expanded("[VOLUMELABELOF C]"), "[]");
  EXPECT_NE(console.find("Cannot read the volume label of drive C"), std::string::npos) << console;
}

}  // namespace
}  // namespace meridune::test

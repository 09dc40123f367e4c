// Each value function's text on an emulated PC: its value, its argument and how the piece is
// rebuilt around it (the text before as written or upper-cased, and after).
#include <gtest/gtest.h>

#include <regex>

#include "meridune/script/script_errors.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/machine/machine_queries.h"
#include "platform/bios/clock.h"
#include "platform/dos/expanded_memory.h"
#include "platform/dos/memory.h"
#include "platform/machine/settings.h"
#include "tests/support/values_fixture.h"

namespace meridune::test {
namespace {

class ValueFunctions : public ValuesTest {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    machine.Configure([](pc::machine::MachineConfig& m) { m.environment = {{"PATH", "C:\\DOS"}, {"windir", "C:\\WIN"}}; });
    pc::dos::ResetMemory();  // the master environment block is laid out anew
    machine.Write("C", "INSTALL/X.DAT", "12345");
    machine.Write("C", "CONFIG.SYS", "FILES=20\r\n");
    // A warning is answered yes.
    pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1559); }, .poll = [] {}});
    CommandLineSlots[0] = "A:\\INSTALL.EXE";
    CommandLineSlots[1] = "on";
    CommandLineSlots[3] = "unreached";
  }
};

TEST_F(ValueFunctions, TextAroundTheNameAndTheArgument) {
  DosExitCode = 3;
  DosErrorCode = 129;
  ScriptErrorCode = kDeclinedWarningCode;
  const std::pair<const char*, std::string> cases[] = {
      {"x DOSEXITCODE y", "x 3 Y"},
      {"x OSEXITCODE", "x 3"},
      {"DOSERRORCODE/OSERRORCODE", "129/129"},
      {"DOSVERSION OSVERSION", "6.20 6.20"},
      {"Size SIZEOFFILE c:\\install\\x.dat", "SIZE 5"},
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
      {"need QUESIZE bytes", "need 0 bytes"},
      {"TEXTLINECOUNT PATHLINENUMBER", "0 0"},
      {"MAINMEMORY", std::to_string(GetBaseMemoryKb())},
      {"xms XMSMEMORYAVAILABLE ext EXTENDEDMEMORYAVAILABLE", "xms " + std::to_string(GetXmsFreeKb()) + " EXT " +
                                                                  std::to_string(GetExtendedMemoryKb())},
      {"no function here", "no function here"},
      {"FREESPACEONDRIVE 1", "error 2005"},
      {"FREESPACEONDRIVE", "error 2005"},
      {"ENVIRONMENTSTRINGFORPATH", "error 2051"},
      // The group list is expanded again and names the function once more: bounded, not endless.
      {"SIZEOFGROUP SIZEOFGROUP SIZEOFGROUP SIZEOFGROUP SIZEOFGROUP SIZEOFGROUP SIZEOFGROUP SIZEOFGROUP "
       "SIZEOFGROUP 1",
       "error 2199"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Expanded(text), expected) << text;
}

TEST_F(ValueFunctions, ArgumentsReachTheServices) {
  BuildDriveMap();
  const std::pair<const char*, const char*> cases[] = {
      {"a BACKUPNAMEFOR   c:\\config.sys   then more", "A C:\\CONFIG.01 THEN MORE"},
      {"TEMPDIRECTORY 500000\\swap", "C:\\ISFYZQVO.TWJ\\SWAP"},
      // The digits wrap in 32 bits: 4294967297 bytes are 1.
      {"TEMPDIRECTORY 4294967297", "C:\\ISFYZQVO.TWJ"},
      // At the very end of the piece the file name is empty: nothing past the text is read, and
      // the missing file is the size query's own warning and error.
      {"SIZEOFFILE", "error 2171"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Expanded(text), expected) << text;
  // Only the name is computed: no backup exists and nothing was deleted.
  EXPECT_FALSE(machine.Exists("C", "CONFIG.01"));
  EXPECT_TRUE(machine.Exists("C", "CONFIG.SYS"));
}

TEST_F(ValueFunctions, DateTimeAndDirectoryForms) {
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
  pc::dos::ResetExpandedMemory();
  EXPECT_EQ(Expanded("EMSVERSION"), "3.20");
  pc::machine::ClearSettings();
  pc::dos::ResetExpandedMemory();
}

TEST_F(ValueFunctions, AnUnreadableLabelWarnsAndGivesNothing) {
  machine.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->label = ""; });
  EXPECT_EQ(Expanded("[VOLUMELABELOF C]"), "[]");
  EXPECT_NE(console.find("Cannot read the volume label of drive C"), std::string::npos) << console;
}

}  // namespace
}  // namespace meridune::test

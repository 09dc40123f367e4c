// DOS versions and the queries that depend on them; memory, extensions, environments, clock.
#include <string>
#include <vector>

#include "meridune/machine/machine_queries.h"
#include "meridune/script/checked_alloc.h"
#include "platform/bios/clock.h"
#include "platform/bios/speaker.h"
#include "tests/support/machine_fixture.h"

using namespace meridune;

namespace {

constexpr const char* kDrives = "[drive.C]\nroot = \"c\"\n";

using MachineQueries = MachineFile;

// The same machine, with every extension resident, is run under nine DOS versions, so a difference
// between rows comes from the version alone. DetectDosVersion's results in the profile act as
// gates for the other queries.
TEST_F(MachineQueries, DosVersionsAndTheirGates) {
  struct Case {
    const char* version;
    // The last digit of the minor version is dropped, so 3.31 counts as 3.30 and 6.22 as 6.20. The
    // compare value is major * 100 plus the tens: 10.10 gives 1010.
    int major, minorTens, before310, compare;
    // SHARE is first seen at 3.10, APPEND and the country code at 3.30; the rows below those
    // versions expect 0 although all of them are set up.
    int append, share, country;
    // Major versions 10 and 20 expect 0xFFFF for both extended memory queries and 0 for XMS, while
    // the other rows show the machine's real values.
    std::uint16_t extended, cmos, xms;
  };
  // Every extension is resident and country 358 is set; what the engine may see depends on DOS.
  const std::vector<Case> cases = {
      {"2.11", 2, 10, 1, 210, 0, 0, 0, 3072, 3072, 1024},
      {"3.00", 3, 0, 1, 300, 0, 0, 0, 3072, 3072, 1024},
      {"3.10", 3, 10, 0, 310, 0, 1, 0, 3072, 3072, 1024},
      {"3.30", 3, 30, 0, 330, 1, 1, 358, 3072, 3072, 1024},
      {"3.31", 3, 30, 0, 330, 1, 1, 358, 3072, 3072, 1024},
      {"5.00", 5, 0, 0, 500, 1, 1, 358, 3072, 3072, 1024},
      {"6.22", 6, 20, 0, 620, 1, 1, 358, 3072, 3072, 1024},
      {"10.10", 10, 10, 0, 1010, 1, 1, 358, 0xFFFF, 0xFFFF, 0},
      {"20.00", 20, 0, 0, 2000, 1, 1, 358, 0xFFFF, 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    // country has to stand before [hardware] opens, since it belongs to the [dos] section, and
    // kDrives comes last because it opens a section of its own.
    Load(std::string("[dos]\nversion = \"") + c.version + "\"\ncountry = 358\n" +
         "[hardware]\nappend = true\nshare = true\nassign = true\nextended_memory = 3072\n"
         "xms = true\nxms_free_kb = 2048\nxms_largest_kb = 1024\n" + kDrives);
    Detect();
    const HardwareProfileRecord& p = HardwareProfile;
    EXPECT_EQ(p.DosMajor, c.major) << c.version;
    EXPECT_EQ(p.DosMinorTens, c.minorTens) << c.version;
    EXPECT_EQ(p.DosBefore310, c.before310) << c.version;
    EXPECT_EQ(p.DosVersion(), c.compare) << c.version;
    EXPECT_EQ(IsAppendLoaded(), c.append) << c.version;
    EXPECT_EQ(IsShareLoaded(), c.share) << c.version;
    // ASSIGN has no version gate in any of these rows, so the expected value is a constant.
    EXPECT_EQ(IsAssignLoaded(), 1) << c.version;
    EXPECT_EQ(GetCountryCode(), c.country) << c.version;
    EXPECT_EQ(GetExtendedMemoryKb(), c.extended) << c.version;
    EXPECT_EQ(GetCmosExtendedMemoryKb(), c.cmos) << c.version;
    // The result is the largest free block, 1024 KB, and not the total of 2048 KB that is free.
    EXPECT_EQ(GetXmsFreeKb(), c.xms) << c.version;
  }
}

TEST_F(MachineQueries, AbsentExtensionsReadAsAbsent) {
  Load(kDrives);
  // The version has to be known first, because several of these queries answer according to it.
  DetectDosVersion();
  EXPECT_EQ(IsAppendLoaded(), 0);
  EXPECT_EQ(IsAssignLoaded(), 0);  // AL comes back unchanged
  EXPECT_EQ(IsShareLoaded(), 0);
  EXPECT_EQ(IsMicroChannel(), 0);
  EXPECT_EQ(IsNovellLoaded(), 0);
  EXPECT_EQ(GetXmsFreeKb(), 0);
  EXPECT_EQ(GetEmsTotalPages(), 0);
  EXPECT_EQ(GetEmsVersion(), 0);
  // The default machine has 640 KB of base memory and no extended memory.
  EXPECT_EQ(GetBaseMemoryKb(), 640);
  EXPECT_EQ(GetExtendedMemoryKb(), 0);
}

TEST_F(MachineQueries, BusNetworkAndMemory) {
  Load(std::string("[hardware]\nmicro_channel = true\nnetware = true\nbase_memory = 512\n"
                   "extended_memory = 1024\ncmos_extended_memory = 7168\n"
                   "ems = true\nems_pages = 64\nems_version = \"3.2\"\n"
                   "[dos]\nfree_paragraphs = 20000\n") + kDrives);
  DetectDosVersion();
  EXPECT_EQ(IsMicroChannel(), 1);
  EXPECT_EQ(IsNovellLoaded(), 1);
  EXPECT_EQ(GetBaseMemoryKb(), 512);
  EXPECT_EQ(GetExtendedMemoryKb(), 1024);
  EXPECT_EQ(GetCmosExtendedMemoryKb(), 7168);
  EXPECT_EQ(GetEmsTotalPages(), 64);
  // The EMS version is scaled like the DOS one: "3.2" gives 320, and "4.0" further down gives 400.
  EXPECT_EQ(GetEmsVersion(), 320);
  // Paragraphs are 16 bytes, so this is 320000, more than a 16-bit result could hold.
  EXPECT_EQ(GetFreeRunMemory(), 20000 * 16);
  // The configuration call unsupported, or a feature byte without the bus bit.
  Load(std::string("[hardware]\nmicro_channel = true\nsystem_configuration = false\n") + kDrives);
  EXPECT_EQ(IsMicroChannel(), 0);
  Load(std::string("[hardware]\nfeature_byte_1 = \"FD\"\nems = true\nems_version = \"4.0\"\n") + kDrives);
  EXPECT_EQ(IsMicroChannel(), 0);
  EXPECT_EQ(GetEmsVersion(), 400);
}

TEST_F(MachineQueries, MasterEnvironment) {
  Load(std::string("[dos]\nmaster_environment_size = 160\n[environment]\n"
                   "COMSPEC = 'C:\\COMMAND.COM'\nPATH = 'C:\\DOS'\nwindir = 'C:\\WINDOWS'\nLONG = '") +
       std::string(300, 'x') + "'\n" + kDrives);
  DetectDosVersion();
  // Starts with a leftover text, so a lookup that fails to write its result would be noticed.
  std::string value = "stale";
  // The equals sign is part of the name passed in; it keeps PATH from matching a longer name that
  // merely begins the same way.
  GetMasterEnvironmentValue("PATH=", value);
  EXPECT_EQ(value, "C:\\DOS");
  GetMasterEnvironmentValue("LONG=", value);
  // The 300-character value is cut to 255 characters instead of being refused.
  EXPECT_EQ(value, std::string(255, 'x'));
  // The name is matched as written: an upper-cased WINDIR= does not find Windows' lower-case one.
  GetMasterEnvironmentValue("WINDIR=", value);
  // A name that is not found clears the string, which still held the long value from the lookup
  // before.
  EXPECT_EQ(value, "");
  GetMasterEnvironmentValue("windir=", value);
  EXPECT_EQ(value, "C:\\WINDOWS");
  // Strings larger than the size asked for: the command processor grows the block to hold them.
  const std::size_t used = std::string("COMSPEC=C:\\COMMAND.COM").size() + 1 + std::string("PATH=C:\\DOS").size() + 1 +
                           std::string("windir=C:\\WINDOWS").size() + 1 + 5 + 300 + 1 + 1;
  // The strings with their NULs take 23 + 12 + 18 + 306 bytes, and the closing NUL makes 360. That
  // is more than the 160 asked for, so the block becomes 368, the next multiple of 16, with 8
  // bytes free.
  std::uint16_t size = GetMasterEnvironmentSize();
  EXPECT_EQ(size, (used + 15) / 16 * 16);
  EXPECT_EQ(GetFreeMasterEnvironmentBytes(), size - used);

  Load(std::string("[dos]\nmaster_environment_size = 160\n[environment]\n"
                   "COMSPEC = 'C:\\COMMAND.COM'\nPATH = 'C:\\DOS'\n") + kDrives);
  // Here the strings need just 36 bytes, so the block keeps the size asked for and 124 bytes are
  // free.
  EXPECT_EQ(GetMasterEnvironmentSize(), 160);
  // "COMSPEC=C:\COMMAND.COM\0PATH=C:\DOS\0\0": the double NUL at offset 34.
  EXPECT_EQ(GetFreeMasterEnvironmentBytes(), 160 - 34 - 2);
}

TEST_F(MachineQueries, ProgramEnvironment) {
  Load(std::string("[environment]\nwindir = 'C:\\WIN'\nTEMP = 'C:\\TMP'\n") + kDrives);
  DetectDosVersion();
  std::string value;
  GetProgramEnvironmentValue("TEMP=", value);
  EXPECT_EQ(value, "C:\\TMP");
  // TEMP is set but TMP is not: the lookup must not take one for the other, and it clears the old
  // value.
  GetProgramEnvironmentValue("TMP=", value);
  EXPECT_EQ(value, "");
  // Before DOS 3 the program's own block is not looked for.
  Load(std::string("[dos]\nversion = \"2.11\"\n[environment]\nTEMP = 'C:\\TMP'\n") + kDrives);
  DetectDosVersion();
  // TEMP is set in this machine too, so the empty result comes from the version and not from a
  // missing variable.
  GetProgramEnvironmentValue("TEMP=", value);
  EXPECT_EQ(value, "");
}

// Under DOS 5.00 the boot drive that DOS reports wins over COMSPEC. The 3.30 row has the same
// boot_drive and takes COMSPEC's letter instead, raised to upper case, and so does version 10.00.
// Without a letter in COMSPEC the choice falls on C: if it exists, otherwise on A:.
TEST_F(MachineQueries, BootDrive) {
  struct Case {
    const char* machine;
    char drive;
  };
  const std::vector<Case> cases = {
      {"[dos]\nversion = \"5.00\"\nboot_drive = \"D\"\n[environment]\nCOMSPEC = 'A:\\COMMAND.COM'\n"
       "[drive.D]\nroot = \"c\"\n", 'D'},
      {"[dos]\nversion = \"3.30\"\nboot_drive = \"D\"\n[environment]\nCOMSPEC = 'a:\\COMMAND.COM'\n"
       "[drive.D]\nroot = \"c\"\n", 'A'},
      {"[dos]\nversion = \"10.00\"\n[environment]\nCOMSPEC = 'E:\\OS2\\COMMAND.COM'\n", 'E'},
      // No letter to take: the hard disk when there is one.
      {"[dos]\nversion = \"3.30\"\n[environment]\nCOMSPEC = '\\COMMAND.COM'\n", 'C'},
      {"[dos]\nversion = \"3.30\"\n", 'C'},
  };
  for (const Case& c : cases) {
    // kDrives gives every row a drive C:, so the rows without a usable COMSPEC have a hard disk to
    // fall back on.
    Load(std::string(c.machine) + kDrives);
    Detect();
    // Comes after Detect, which supplies the DOS version and the drive map that the choice depends
    // on.
    DetectBootDrive();
    EXPECT_EQ(HardwareProfile.BootDrive, c.drive) << c.machine;
  }
  // The one machine without C:, which is why it is kept out of the loop.
  Load("[dos]\nversion = \"3.30\"\ncurrent_drive = \"A\"\n[drive.A]\nkind = \"floppy\"\n");
  Detect();
  DetectBootDrive();
  EXPECT_EQ(HardwareProfile.BootDrive, 'A');
}

TEST_F(MachineQueries, DateAndTime) {
  Load(std::string("[clock]\nstart = \"2001-03-05 00:00:05\"\n") + kDrives);
  std::string text;
  FormatSystemDate(text);
  // The year is printed as years since 1900 without being cut to two digits, so 2001 becomes 101.
  // The 1993 date below shows the usual form, 93. Month comes before day in both.
  EXPECT_EQ(text, "03/05/101");
  FormatSystemTime(text);
  EXPECT_EQ(text, "00:00:05");
  Load(std::string("[clock]\nstart = \"1993-12-31 23:09:00\"\n") + kDrives);
  FormatSystemDate(text);
  EXPECT_EQ(text, "12/31/93");
  FormatSystemTime(text);
  EXPECT_EQ(text, "23:09:00");
}

TEST_F(MachineQueries, TonesAndDelays) {
  Load(kDrives);
  struct Case {
    std::uint16_t frequency, duration;
    std::int32_t ticks;
    int sounded;  // Hz of the one speaker event, 0 for none
  };
  // A tick lasts about 55 ms and parts of one are dropped: 110 gives 2, 1000 gives 18, and a
  // silent 54 gives 0. A tone that sounds lasts at least one tick, so 20 gives 1. Frequency 0 is a
  // plain delay without a speaker event, and 10 Hz is raised to 18, about the lowest the PC timer
  // can produce.
  const std::vector<Case> cases = {{440, 20, 1, 440}, {500, 110, 2, 500}, {0, 1000, 18, 0}, {0, 54, 0, 0}, {10, 75, 1, 18}};
  for (const Case& c : cases) {
    // Clears the events of the previous row, so the count below belongs to this tone alone.
    pc::bios::ResetSpeaker();
    // The tick counter is not reset between rows, so the test compares the difference and not the
    // reading.
    std::int32_t before = pc::bios::ElapsedTicks();
    PlayTone(c.frequency, c.duration);
    EXPECT_EQ(pc::bios::ElapsedTicks() - before, c.ticks) << c.frequency << "/" << c.duration;
    const auto& events = pc::bios::SpeakerEvents();
    // An assertion that stops the test, because the next step reads events[0] and must not do so
    // on an empty list.
    ASSERT_EQ(events.size(), c.sounded ? 1u : 0u) << c.frequency;
    if (c.sounded) {
      EXPECT_EQ(events[0].frequency, c.sounded);
    }
  }
}

}  // namespace

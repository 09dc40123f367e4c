// Drive kinds and what DOS says about them: IOCTL, the drive parameter block, free space,
// volume labels, removable disks.
#include <gtest/gtest.h>

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/machine/settings.h"
#include "tests/support/temp_machine.h"

using namespace pc::dos;
using pc::machine::DriveKind;
using pc::machine::FloppyFormat;

namespace {

// Each row puts three questions to one drive: is its disk removable, is it remote, and does it
// have a drive parameter block. B: is never added, so its row gives the answers for a letter with
// no drive.
TEST(DriveKinds, IoctlAnswers) {
  TempMachine pc;
  pc.AddFloppy('A', {"a"});
  pc.AddFixed('D', "d", DriveKind::kRam);
  pc.AddFixed('E', "e", DriveKind::kBernoulli);
  pc.AddFixed('F', "f", DriveKind::kCdrom);
  pc.AddFixed('G', "g", DriveKind::kNetwork);
  pc.AddFixed('H', "h", DriveKind::kSubst);
  pc.AddFixed('I', "i", DriveKind::kNoIoctl);
  struct Case {
    char drive;
    bool carry08;
    uint16_t ax08;  // 4408h: AX, or the error with carry
    bool carry09;
    uint16_t dx09;  // 4409h: DX, or AX = error with carry
    bool dpb;
    // Where dpb is false these three are not compared, and an spf of 0 leaves out the
    // sectors-per-FAT check, so only A: has it tested.
    uint8_t unit, media, spf;
  } cases[] = {
      {'A', false, 0, false, 0x0000, true, 0, 0xF0, 9},
      {'B', true, 0x0F, true, 0x0F, false, 0, 0, 0},  // absent
      {'C', false, 1, false, 0x0000, true, 2, 0xF8, 0},
      {'D', false, 1, false, 0x0000, true, 0, 0xF8, 0},
      {'E', false, 0, false, 0x0000, true, 0, 0xFD, 0},
      {'F', true, 0x01, false, 0x1000, false, 0, 0, 0},
      {'G', true, 0x01, false, 0x1000, false, 0, 0, 0},
      {'H', false, 1, false, 0x8000, true, 0, 0xF8, 0},
      {'I', true, 0x01, true, 0x01, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // These calls count drives from 1, so 'C' becomes 3.
    uint8_t n = static_cast<uint8_t>(c.drive - 'A' + 1);
    Registers r8 = IoctlIsRemovable(n), r9 = IoctlIsRemote(n);
    EXPECT_EQ(r8.carry, c.carry08) << c.drive;
    EXPECT_EQ(r8.ax, c.ax08) << c.drive;
    EXPECT_EQ(r9.carry, c.carry09) << c.drive;
    // The register to look at depends on carry: F: succeeds and has 1000h in DX, while I: fails
    // and has error 01h in AX.
    EXPECT_EQ(c.carry09 ? r9.ax : r9.dx, c.dx09) << c.drive;
    DriveParameterBlock dpb;
    EXPECT_EQ(GetDriveParameterBlock(n, dpb), c.dpb) << c.drive;
    if (!c.dpb) continue;
    EXPECT_EQ(dpb.mediaDescriptor, c.media) << c.drive;
    // The unit number behind a substituted letter is left open here; its media byte is still
    // compared above.
    if (c.drive != 'H') {
      EXPECT_EQ(dpb.unit, c.unit) << c.drive;
    }
    if (c.spf) {
      EXPECT_EQ(dpb.sectorsPerFat, c.spf) << c.drive;
    }
  }
  // This check counts drives from 0, unlike the calls above: 5 is F:, the CD-ROM, and 2 is C:. BX
  // holds the signature for both, so only AX tells whether the drive itself is a CD-ROM.
  EXPECT_EQ(CdromDriveCheck(5).bx, 0xADAD);
  EXPECT_NE(CdromDriveCheck(5).ax, 0);
  EXPECT_EQ(CdromDriveCheck(2).ax, 0);
  EXPECT_EQ(CdromDriveCheck(2).bx, 0xADAD);
  // Back to counting from 1: A: has a single letter and gives 0, while the absent B: gives carry.
  EXPECT_FALSE(IoctlLogicalDriveOwner(1).carry);
  EXPECT_EQ(IoctlLogicalDriveOwner(1).ax & 0xFF, 0);
  EXPECT_TRUE(IoctlLogicalDriveOwner(2).carry);
}

// With no CD-ROM drive the signature is missing. The setting alone brings it back, but AX stays 0
// because C: is still no CD-ROM.
TEST(DriveKinds, NoCdromExtensions) {
  TempMachine pc;
  EXPECT_EQ(CdromDriveCheck(2).bx, 0);
  pc::machine::OverrideSetting("dos", "cdrom_extensions", "true");
  EXPECT_EQ(CdromDriveCheck(2).bx, 0xADAD);
  EXPECT_EQ(CdromDriveCheck(2).ax, 0);
}

// The cluster totals follow from the standard layouts: all sectors less the boot sector, two FATs
// and the root directory, divided by the cluster size. For 360K that is 720 - 1 - 2*2 - 7 = 708
// sectors, or 354 clusters of two; for 1.44M it is 2880 - 1 - 2*9 - 14 = 2847 clusters of one.
TEST(DriveKinds, FloppyGeometry) {
  struct Case {
    FloppyFormat format;
    uint16_t spc, total;
    uint8_t media, spf;
  } cases[] = {{FloppyFormat::k360K, 2, 354, 0xFD, 2},
               {FloppyFormat::k720K, 2, 713, 0xF9, 3},
               {FloppyFormat::k1200K, 1, 2371, 0xF9, 7},
               {FloppyFormat::k1440K, 1, 2847, 0xF0, 9}};
  for (const auto& c : cases) {
    TempMachine pc;
    pc.AddFloppy('A', {"a"}, c.format);
    DiskFreeSpace s;
    ASSERT_EQ(GetDiskFreeSpace(1, s), 0);
    EXPECT_EQ(s.sectorsPerCluster, c.spc);
    EXPECT_EQ(s.bytesPerSector, 512);
    EXPECT_EQ(s.totalClusters, c.total);
    EXPECT_EQ(s.availableClusters, c.total);  // empty disk
    DriveParameterBlock dpb;
    ASSERT_TRUE(GetDriveParameterBlock(1, dpb));
    EXPECT_EQ(dpb.mediaDescriptor, c.media);
    EXPECT_EQ(dpb.sectorsPerFat, c.spf);
  }
}

TEST(FreeSpace, TracksWhatTheFolderHolds) {
  TempMachine pc;
  pc.AddFloppy('A', {"a"}, FloppyFormat::k360K);  // 1024-byte clusters
  pc.Write("a", "OLD.DAT", std::string(1500, 'x'));  // two clusters
  std::filesystem::create_directories(pc.Host("a/SUB"));  // one more
  DiskFreeSpace s;
  ASSERT_EQ(GetDiskFreeSpace(1, s), 0);
  EXPECT_EQ(s.availableClusters, 354 - 3);
  Handle h = 0;
  ASSERT_EQ(CreateFile("A:\\NEW.DAT", 0, h), 0);
  // One byte more than a cluster, so the file takes two and the used count goes from 3 to 5.
  std::vector<uint8_t> data(1025, 'n');
  size_t done = 0;
  ASSERT_EQ(WriteFile(h, data, done), 0);
  CloseFile(h);
  ASSERT_EQ(GetDiskFreeSpace(1, s), 0);
  EXPECT_EQ(s.availableClusters, 354 - 5);
  // Deleting gives back the two clusters of OLD.DAT; the directory and NEW.DAT keep three.
  ASSERT_EQ(DeleteFile("A:\\OLD.DAT"), 0);
  ASSERT_EQ(GetDiskFreeSpace(1, s), 0);
  EXPECT_EQ(s.availableClusters, 354 - 3);
  EXPECT_EQ(GetDiskFreeSpace(2, s), kInvalidDrive);
}

TEST(FreeSpace, ConfiguredFreeAndShortWrites) {
  TempMachine pc;
  pc.Configure([](pc::machine::MachineConfig& m) {
    // The drives array counts from 0, so index 2 is C:, which the calls below name as 3.
    m.drives[2]->freeBytes = 4096;  // two clusters of a 100M disk
  });
  DiskFreeSpace s;
  ASSERT_EQ(GetDiskFreeSpace(3, s), 0);
  uint32_t cluster = uint32_t{s.sectorsPerCluster} * s.bytesPerSector;
  EXPECT_EQ(cluster, 512u * 4);
  EXPECT_EQ(s.availableClusters, 2);
  Handle h = 0;
  ASSERT_EQ(CreateFile("C:\\BIG.DAT", 0, h), 0);
  std::vector<uint8_t> data(5000, 'b');
  size_t done = 0;
  ASSERT_EQ(WriteFile(h, data, done), 0);
  EXPECT_EQ(done, 4096u);  // a full disk makes the write short, not an error
  // Even with no room at all the write returns success, so a caller learns of the full disk only
  // from the byte count.
  ASSERT_EQ(WriteFile(h, data, done), 0);
  EXPECT_EQ(done, 0u);
  CloseFile(h);
  // Drive 0 means the current drive, which is C: here.
  ASSERT_EQ(GetDiskFreeSpace(0, s), 0);
  EXPECT_EQ(s.availableClusters, 0);
  // A directory needs a cluster of its own, and none is left.
  EXPECT_EQ(MakeDirectory("C:\\NOROOM"), kAccessDenied);
}

// Find-first returns a label in the form of a file name: the first eight characters, a dot, then
// the last three. GetVolumeLabel gives the same label without the dot.
TEST(VolumeLabels, PackedInFindFirst) {
  TempMachine pc;
  pc.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->label = "SYSTEM DISK"; });
  pc.Write("C", "FILE.TXT", "f");
  FindData f;
  ASSERT_EQ(FindFirst("C:\\*.*", kAttrVolume, f), 0);
  EXPECT_EQ(f.name, "SYSTEM D.ISK");
  EXPECT_EQ(f.attributes, kAttrVolume);
  EXPECT_EQ(FindNext(f), kNoMoreFiles);
  std::string label;
  ASSERT_EQ(GetVolumeLabel(3, label), 0);
  EXPECT_EQ(label, "SYSTEM DISK");
  // Labels are stored in upper case.
  ASSERT_EQ(SetVolumeLabel(3, "short"), 0);
  ASSERT_EQ(FindFirst("C:\\*.*", kAttrVolume, f), 0);
  EXPECT_EQ(f.name, "SHORT");
  // Twelve characters, one more than a label can hold.
  EXPECT_EQ(SetVolumeLabel(3, "TWELVE CHARS"), kAccessDenied);
  // A label with a line break must not make a file read-only through the attribute store.
  pc.Write("C", "F.TXT", "f");
  // The text after the line break has the form of a sidecar line, where 01 is the read-only
  // attribute.
  EXPECT_EQ(SetVolumeLabel(3, "X\n01 F.TXT"), kAccessDenied);
  EXPECT_EQ(SetVolumeLabel(3, "A\x01B"), kAccessDenied);
  // Starting DOS afresh makes it take the attributes from the sidecar again, so a line smuggled in
  // by the label would show.
  ResetDos();
  uint8_t attributes = 0xFF;
  ASSERT_EQ(GetAttributes("C:\\F.TXT", attributes), 0);
  EXPECT_EQ(attributes & kAttrReadOnly, 0);
  // With F.TXT gone, FILE.TXT is the one file left for the search to find.
  ASSERT_EQ(DeleteFile("C:\\F.TXT"), 0);
  ASSERT_EQ(FindFirst("C:\\*.*", 0, f), 0);
  EXPECT_EQ(f.name, "FILE.TXT");  // the label is not a file
  pc.AddFixed('D', "d");
  EXPECT_EQ(FindFirst("D:\\*.*", kAttrVolume, f), kNoMoreFiles);
  // Both parts lose their trailing blanks: "AB      CD " splits into "AB      " and "CD " and
  // gives AB.CD. When nothing is left of the second part, the dot goes too.
  struct Case {
    const char* label;
    const char* packed;
  } cases[] = {{"SYSTEM DISK", "SYSTEM D.ISK"}, {"DISK1", "DISK1"}, {"ABCDEFGH", "ABCDEFGH"},
               {"ABCDEFGHI", "ABCDEFGH.I"}, {"AB      CD ", "AB.CD"}, {"ABCDEFGH   ", "ABCDEFGH"}};
  for (const auto& c : cases) {
    ASSERT_EQ(SetVolumeLabel(4, c.label), 0);
    ASSERT_EQ(FindFirst("D:\\*.*", kAttrVolume, f), 0);
    EXPECT_EQ(f.name, c.packed) << c.label;
  }
}

TEST(RemovableDrives, DisksAndOpenDoor) {
  TempMachine pc;
  pc.AddFloppy('A', {"disk1", "disk2"});
  pc.Write("disk1", "DISK.ID", "1");
  pc.Write("disk2", "DISK.ID", "2");
  auto read = [] {
    Handle h = 0;
    // A nonzero return is a DOS error; the word "error" cannot be confused with the one-digit
    // contents of either disk.
    if (OpenFile("A:\\DISK.ID", kOpenRead, h)) return std::string("error");
    std::array<uint8_t, 8> b{};
    size_t n = 0;
    ReadFile(h, b, n);
    CloseFile(h);
    return std::string(b.begin(), b.begin() + n);
  };
  EXPECT_EQ(read(), "1");
  ASSERT_TRUE(pc::machine::InsertDisk('A', 1));
  EXPECT_EQ(read(), "2");
  ASSERT_TRUE(pc::machine::InsertDisk('A', -1));  // door open
  EXPECT_EQ(read(), "error");
  EXPECT_EQ(GetExtendedError().code, kNotReady);
  // The default answer is fail, so the one failed open leaves one event. Its drive number counts
  // from 0, making A: 0.
  ASSERT_EQ(CriticalEvents().size(), 1u);
  EXPECT_EQ(CriticalEvents()[0].code, 0x02);
  EXPECT_EQ(CriticalEvents()[0].drive, 0);
  // Disks count from 0 and this drive has two, so index 2 is refused.
  EXPECT_FALSE(pc::machine::InsertDisk('A', 2));
  EXPECT_FALSE(pc::machine::InsertDisk('C', -1));  // a fixed disk stays
  // Attributes belong to the disk: each disk has its own sidecar.
  ASSERT_TRUE(pc::machine::InsertDisk('A', 0));
  // This marks the file on disk1 only; the file of the same name on disk2 must still read as 0
  // below.
  ASSERT_EQ(SetAttributes("A:\\DISK.ID", kAttrReadOnly), 0);
  ASSERT_TRUE(pc::machine::InsertDisk('A', 1));
  uint8_t a = 0xFF;
  ASSERT_EQ(GetAttributes("A:\\DISK.ID", a), 0);
  EXPECT_EQ(a, 0);
}

}  // namespace

namespace {

// Two letters share one floppy drive, and DOS keeps track of which letter is in use. Any access
// through the other letter switches it, so the order of the calls below matters.
TEST(RemovableDrives, OneFloppyWithTwoLetters) {
  TempMachine pc;
  pc.AddFloppy('A', {"floppy"});
  pc.Configure([](pc::machine::MachineConfig& m) {
    pc::machine::DriveConfig b;
    b.kind = DriveKind::kFloppy;
    // B: has no disk of its own: it borrows the drive of A:, and the -1 below leaves its own slot
    // empty.
    b.unitOf = 'A';
    b.insertedDisk = -1;
    m.drives[1] = b;
  });
  pc.Write("floppy", "README", "r");
  EXPECT_EQ(IoctlLogicalDriveOwner(1).ax, 1);  // A: is the letter in use
  EXPECT_EQ(IoctlLogicalDriveOwner(2).ax, 1);
  EXPECT_EQ(IoctlLogicalDriveOwner(3).ax, 0);  // C: has one letter
  Handle h = 0;
  ASSERT_EQ(OpenFile("B:\\README", kOpenRead, h), 0);  // the same disk under the other letter
  CloseFile(h);
  // Opening through B: made it the letter in use, which is 2 when counted from 1.
  EXPECT_EQ(IoctlLogicalDriveOwner(1).ax, 2);
  ASSERT_EQ(SetAttributes("B:\\README", kAttrHidden), 0);
  uint8_t a = 0;
  ASSERT_EQ(GetAttributes("A:\\README", a), 0);
  EXPECT_EQ(a, kAttrHidden);
  // Reading the attributes through A: switched the letter back, though no file was opened.
  EXPECT_EQ(IoctlLogicalDriveOwner(1).ax, 1);
}

}  // namespace

// Libraries over several disks: the volume switch with its prompts and disk checks, reads across
// volume boundaries, SetCurrentMediaTo, VerifyCorrectMedia and InstallSeries.
#include <gtest/gtest.h>

#include "kit/container_writer.h"
#include "meridune/library/library_format.h"
#include "meridune/library/media_commands.h"
#include "meridune/library/member_entries.h"
#include "meridune/library/volumes.h"
#include "platform/machine/machine.h"
#include "tests/library/library_fixture.h"

namespace meridune::test {
namespace {

using namespace meridune::pvl;

// Since 7 and 26 share no factor, the letters repeat only after 26 bytes, and the seed shifts the
// start: seed 1 begins "bip", seed 2 "cjq". A read that is off by anything but a multiple of 26
// shows up as a mismatch. A dropped 16384-byte block does too, because 16384 leaves 4 when divided
// by 26.
std::string Pattern(std::size_t size, int seed) {
  std::string s(size, ' ');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
  return s;
}

kit::LibrarySpec ThreeVolumes(std::uint8_t useDiskId = 1) {
  kit::LibrarySpec spec;
  spec.libraryName = "My Library";
  spec.seriesName = "Series One";
  spec.useDiskId = useDiskId;
  spec.members = {Member("A.DAT", Pattern(10000, 1)), Member("B.DAT", Pattern(40000, 2)),
                  Member("C.DAT", Pattern(5000, 3))};
  spec.volumes = {{"Disk One", "DISK1", 20000}, {"Disk Two", "DISK2", 20000}, {"Disk Three", "DISK3", 0}};
  return spec;
}

// Adds the three-disk set-up to the library fixture, together with a reader that goes through the
// real volume switch. The tests judge the switch by the bytes that come back, by the screens
// recorded and by the fields of LibraryState.
class VolumeTest : public LibraryTest {
 protected:
  // The set on the three disks of removable drive A:, each with its DISK.ID and label.
  void OnFloppies(const kit::LibrarySpec& spec, std::vector<std::string> labels = {"DISK1", "DISK2", "DISK3"}) {
    // The drive has to exist before Reconfigure can label its disks, and the library has to be on
    // them before OpenLibrary reads volume 1.
    pc.AddFloppy('A', {"d1", "d2", "d3"});
    Reconfigure([&](pc::machine::MachineConfig& m) {
      for (std::size_t d = 0; d < 3; ++d) m.drives[0]->disks[d].label = labels[d];
    });
    WriteLibrary(spec, "SET", {"d1", "d2", "d3"});
    // Written whatever useDiskId says, so a test that turns the check off still has the files
    // lying on the disks.
    for (unsigned v = 1; v <= 3; ++v) pc.Write("d" + std::to_string(v), "DISK.ID", kit::DiskIdText(spec, v));
    RunSettings.InstallFromDrive = 'A';
    LibraryState.LibraryFilePath = "A:\\SET.001";
    OpenLibrary();
  }
  // Inserts disk d (1-based) into A: at key wait w.
  void InsertAt(std::map<int, int> inserts) {
    // The map is captured by value because the hook runs long after this call has returned. Waits
    // that are not in the map leave the drive as it is. The numbers here count disks from 1 while
    // InsertDisk counts from 0, hence the subtraction.
    onWait = [inserts](int wait) {
      if (auto it = inserts.find(wait); it != inserts.end()) pc::machine::InsertDisk('A', it->second - 1);
    };
  }
  // A stored member read as the executor reads it: its volume, its offset, 16 KB at a time.
  static std::string ReadMember(std::uint32_t i) {
    // The switch is asked for just once, for the volume where the member starts. Any later volume
    // has to be reached by ReadLibraryStream itself, which is what the tests across boundaries
    // depend on.
    if (!SwitchToVolume(GetMemberByte(i, FieldStartVolume))) return "<no volume>";
    // A nonzero DataOffset moves the start by a further 6 bytes; with DataOffset 0 the member's
    // own offset is the file position.
    EXPECT_TRUE(SeekFileTo(LibraryState.LibraryHandle, LibraryState.DataOffset + (LibraryState.DataOffset ? 6 : 0) +
                                                             GetMemberLong(i, FieldOffset)));
    std::string bytes;
    std::uint32_t left = GetMemberLong(i, FieldStoredSize);
    std::vector<std::uint8_t> block(16384);
    while (left > 0) {
      // The last block is cut to what is left, so the read never runs into the next member: 40000
      // bytes go as 16384, 16384 and 7232.
      const std::size_t want = std::min<std::uint32_t>(left, 16384);
      const std::int32_t got = ReadLibraryStream(std::span(block).first(want));
      // A read of nothing or an error ends the loop with a marker. It contains '<', which Pattern
      // never produces, so a short member cannot equal the expected text.
      if (got <= 0) return bytes + "<short>";
      bytes.append(block.begin(), block.begin() + got);
      left -= static_cast<std::uint32_t>(got);
    }
    return bytes;
  }
  // Counts screens rather than occurrences, so a screen that shows the text twice still adds one.
  int PromptsFor(const std::string& volume) const {
    int n = 0;
    for (const std::string& s : screens)
      if (s.find("Please insert the " + volume) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(VolumeTest, AMemberRunsAcrossThreeDisksWithAPromptForEach) {
  OnFloppies(ThreeVolumes());
  // Wait 1 is the prompt for disk 1, which is already in the drive and needs no entry. Waits 2 and
  // 3 are the prompts for the disks that B.DAT runs on to.
  InsertAt({{2, 2}, {3, 3}});
  EXPECT_EQ(ReadMember(0), Pattern(10000, 1));
  EXPECT_EQ(PromptsFor("Disk One"), 1);  // asked even though it is in the drive
  EXPECT_EQ(ReadMember(1), Pattern(40000, 2));
  EXPECT_EQ(PromptsFor("Disk Two"), 1);
  EXPECT_EQ(PromptsFor("Disk Three"), 1);
  EXPECT_EQ(LibraryState.CurrentVolume, 3);
  EXPECT_EQ(LibraryState.ReadLimit, LastVolumeLimit);
  EXPECT_EQ(LibraryState.LibraryFilePath, "A:\\SET.003");
  // C.DAT begins on volume 3, which is current after B.DAT, so it adds no prompt and the total
  // stays at one screen for each disk.
  EXPECT_EQ(ReadMember(2), Pattern(5000, 3));
  EXPECT_EQ(screens.size(), 3u);
}

TEST_F(VolumeTest, ATruncatedVolumeReadsShort) {
  OnFloppies(ThreeVolumes());
  const std::string two = pc.Read("d2", "SET.002");
  // Cuts volume 2 to 5000 bytes. With at most 20000 bytes from volume 1, B.DAT's 40000 can no
  // longer be complete, although disk 3 is ready to be inserted.
  pc.Write("d2", "SET.002", two.substr(0, 5000));
  InsertAt({{2, 2}, {3, 3}});
  const std::string read = ReadMember(1);
  ASSERT_GE(read.size(), 6u);
  EXPECT_EQ(read.substr(read.size() - 7), "<short>");
  EXPECT_EQ(LibraryState.CurrentVolume, 2);  // the read stopped where volume 2 ran out
}

TEST_F(VolumeTest, AWrongDiskIsAskedForAgain) {
  OnFloppies(ThreeVolumes());
  // Disk 1 stays in at the prompt for disk 2; disk 3 comes next; then disk 2.
  InsertAt({{3, 3}, {4, 2}, {5, 3}});
  EXPECT_EQ(ReadMember(1), Pattern(40000, 2));
  // Wait 1 asks for disk 1. Waits 2, 3 and 4 ask for disk 2 and find disks 1, 3 and 2 in turn,
  // which makes three prompts; wait 5 asks for disk 3.
  EXPECT_EQ(PromptsFor("Disk Two"), 3);
}

TEST_F(VolumeTest, DiskIdLinesAreComparedCollapsedAndUpperCased) {
  OnFloppies(ThreeVolumes());
  // Differs from the expected text in case, in runs of blanks, in a bare line feed and in a last
  // line without an end. A single screen afterwards means that the disk was accepted at its first
  // prompt.
  pc.Write("d1", "DISK.ID", "my   library\r\nSERIES  one\ndisk one");
  EXPECT_EQ(ReadMember(0), Pattern(10000, 1));
  EXPECT_EQ(screens.size(), 1u);
  // CR CR LF ends one line, not two or three; otherwise Series would come back empty instead of
  // "C". A lone CR ends a line as well, which separates "C" from "D".
  const DiskIdLines lines = ParseDiskId(std::vector<std::uint8_t>{'a', ' ', ' ', 'b', '\r', '\r', '\n', 'c', '\r', 'd', '\n'});
  EXPECT_EQ(lines.Library, "A B");
  EXPECT_EQ(lines.Series, "C");
  EXPECT_EQ(lines.Volume, "D");
}

TEST_F(VolumeTest, LabelsMustBeginWithTheExpectedOne) {
  // A longer label passes, and so does a disk without one; a different label does not.
  OnFloppies(ThreeVolumes(), {"DISK1XYZ", "", "WRONG"});
  // Disk 3 goes in at wait 3 and again at wait 4, so its wrong label is met at every further
  // attempt.
  InsertAt({{2, 2}, {3, 3}, {4, 3}});
  EXPECT_EQ(ReadMember(0), Pattern(10000, 1));
  EXPECT_EQ(screens.size(), 1u);
  // Disk 3 keeps its wrong label: the prompt for it repeats until the keys run out.
  EXPECT_EQ(EndOf([] { ReadMember(1); }), 124);
  // The unlabelled disk 2 is accepted the first time, so the repeated prompts all belong to disk
  // 3.
  EXPECT_EQ(PromptsFor("Disk Two"), 1);
  EXPECT_GE(PromptsFor("Disk Three"), 10);
}

TEST_F(VolumeTest, WithoutDiskIdTheVolumeFileIdentifiesTheDisk) {
  OnFloppies(ThreeVolumes(0));
  InsertAt({{2, 1}, {3, 2}, {4, 3}});
  // A DISK.ID that matches nothing must do no harm when the library does not use one; the member
  // is still read in full.
  pc.Write("d2", "DISK.ID", "something else\r\n");
  // Disk 1 has no SET.002: the prompt repeats until disk 2 is in.
  EXPECT_EQ(ReadMember(1).size(), 40000u);
  // Wait 2 finds disk 1 again and wait 3 finds disk 2, so the prompt is shown twice.
  EXPECT_EQ(PromptsFor("Disk Two"), 2);
}

TEST_F(VolumeTest, AFixedDriveSwitchesWithoutAPrompt) {
  WriteLibrary(ThreeVolumes(), "SET", {"C"});  // every volume in C:'s folder
  RunSettings.InstallFromDrive = 'C';
  LibraryState.LibraryFilePath = "C:\\SET.001";
  OpenLibrary();
  EXPECT_EQ(ReadMember(1), Pattern(40000, 2));
  EXPECT_TRUE(screens.empty());

  // A volume file that is not there ends the run with message 187.
  std::remove(pc.Host("C/SET.002").c_str());
  // Reading B.DAT left volume 3 current, so going back to volume 2 really has to open the removed
  // file.
  EXPECT_EQ(EndOf([] { SwitchToVolume(2); }), 31);
  EXPECT_NE(console.find("No library for queued files.: C:\\SET.002"), std::string::npos) << console;
  // Numbers outside 1 to 3 are turned down with 0 and do not end the run, unlike a missing file
  // for a valid number.
  EXPECT_EQ(SwitchToVolume(4), 0);
  EXPECT_EQ(SwitchToVolume(0), 0);
}

TEST_F(VolumeTest, AStandAloneLibraryIsItsOwnFirstVolume) {
  kit::LibrarySpec spec = ThreeVolumes();
  // One volume of size 0 takes the whole library. Its file keeps the name LIB.PVL, so the switch
  // to volume 1 must not put a numbered extension in its place.
  spec.volumes = {{"Only", "", 0}};
  pc.AddFloppy('A', {"d1"});
  WriteLibrary(spec, "LIB.PVL", {"d1"});
  pc.Write("d1", "DISK.ID", kit::DiskIdText(spec, 1));
  RunSettings.InstallFromDrive = 'A';
  LibraryState.LibraryFilePath = "A:\\LIB.PVL";
  OpenLibrary();
  EXPECT_EQ(ReadMember(2), Pattern(5000, 3));
  EXPECT_EQ(LibraryState.LibraryFilePath, "A:\\LIB.PVL");
}

TEST_F(VolumeTest, ALibraryInTheContainerIsReadFromTheContainer) {
  kit::LibrarySpec spec = ThreeVolumes(0);
  spec.volumes = {{"Only", "", 0}};
  std::string error;
  kit::ContainerParts parts;
  parts.languageModule = EnglishModule();
  parts.library = kit::BuildAppendedLibrary(spec, error);
  ASSERT_TRUE(parts.library) << error;
  std::vector<std::uint8_t> container = kit::BuildContainer(parts);
  pc.AddFloppy('A', {"d1"});
  pc.Write("d1", "SETUP.EXE", std::string(container.begin(), container.end()));
  // Assembles a little-endian 32-bit value from single bytes, lowest byte first.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(container[at] | container[at + 1] << 8 | container[at + 2] << 16 | container[at + 3] << 24);
  };
  // The three offsets are the last twelve bytes of the container, at 36, 40 and 44 of its final
  // 48. They are copied into ScriptSources by hand, and this must happen before FindLibraryFile
  // and OpenLibrary use them.
  const std::size_t t = container.size() - 48;
  ScriptSources.LibraryInContainer = true;
  ScriptSources.LibraryHeaderOffset = u32(t + 36);
  ScriptSources.LibraryDataOffset = u32(t + 40);
  ScriptSources.LibraryDirectoryOffset = u32(t + 44);
  RunSettings.ContainerPath = "A:\\SETUP.EXE";
  RunSettings.InstallFromDrive = 'A';
  ASSERT_EQ(FindLibraryFile(), 1);
  OpenLibrary();
  EXPECT_EQ(ReadMember(1), Pattern(40000, 2));
  EXPECT_EQ(screens.size(), 1u);  // the disk is checked once, by the container's own path
  // With the handle closed and zeroed, the next read has to open the container again through
  // SwitchToVolume. The screen count below shows that reopening does not repeat the disk check.
  pc::dos::CloseFile(LibraryState.LibraryHandle);
  LibraryState.LibraryHandle = 0;
  EXPECT_EQ(ReadMember(2), Pattern(5000, 3));
  EXPECT_EQ(LibraryState.LibraryFilePath, "A:\\SETUP.EXE");
  EXPECT_EQ(screens.size(), 1u);
}

TEST_F(VolumeTest, SetCurrentMediaToDeclaresTheDiskInTheDrive) {
  OnFloppies(ThreeVolumes());
  // InsertDisk counts from 0, so this puts in disk 2 without any prompt having asked for it.
  pc::machine::InsertDisk('A', 1);
  ASSERT_EQ(RunLines({"SetCurrentMediaTo 2"}), std::nullopt) << console;
  EXPECT_EQ(LibraryState.CurrentVolume, 2);
  EXPECT_EQ(LibraryState.LibraryFilePath, "A:\\SET.002");
  // The limit is the size that the specification gives volume 2, so the statement sets up the read
  // state and not just the number.
  EXPECT_EQ(LibraryState.ReadLimit, 20000u);
  // Volume 2 already counts as current, so the switch succeeds without asking for the disk.
  ASSERT_TRUE(SwitchToVolume(2));
  EXPECT_TRUE(screens.empty());
  // A missing number, one below the range, one above it and a word all end the run with the same
  // error. The console is cleared each time so that ShownError cannot pick up the message of the
  // previous round.
  for (const char* bad : {"SetCurrentMediaTo", "SetCurrentMediaTo 0", "SetCurrentMediaTo 4", "SetCurrentMediaTo x"}) {
    console.clear();
    EXPECT_EQ(RunLines({bad}), 31) << bad;
    EXPECT_EQ(ShownError(), 11) << bad;
  }
}

TEST_F(VolumeTest, VerifyCorrectMedia) {
  pc.AddFloppy('A', {"d1", "d2"});
  pc.AddFloppy('B', {"b1"});
  Reconfigure([](pc::machine::MachineConfig& m) {
    m.drives[0]->disks[0].label = "DISK1.ABC";
    m.drives[1]->disks[0].label = "OTHER";
  });
  pc.Write("d1", "SETUP.INF", "x");
  // One row for each statement: the keys typed, how the run ends (nullopt when the script goes
  // on), the install drive afterwards (0 leaves it unchecked) and the prompts. In the third row
  // 'A' and Enter move the check from B: to A:, two waits on the prompt. Esc leads to a question
  // on another screen, where Y carries on and N ends the run with code 0, so that last key adds no
  // prompt.
  const struct {
    const char* statement;
    std::vector<std::uint16_t> keys;
    std::optional<int> end;
    char drive;
    int prompts;  // key waits with the prompt on the screen
  } cases[] = {
      {"VerifyCorrectMedia A:", {}, std::nullopt, 'A', 0},
      {"VerifyCorrectMedia a: VOLUMELABEL=disk1abc FILENAME = SETUP.INF First disk", {}, std::nullopt, 'A', 0},
      {"VerifyCorrectMedia B: VOLUMELABEL=DISK1 First disk", {'A', 13}, std::nullopt, 'A', 2},
      {"VerifyCorrectMedia A: FILENAME=NONE.TXT", {27, 'Y'}, std::nullopt, 'A', 1},
      {"VerifyCorrectMedia A: FILENAME=NONE.TXT", {'1', 13, 27, 'N'}, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    screens.clear();
    Keys.assign(c.keys.begin(), c.keys.end());
    // Starts from a drive that no row expects, so a match below proves that the statement set it.
    RunSettings.InstallFromDrive = 'C';
    EXPECT_EQ(RunLines({c.statement}), c.end) << console;
    if (c.drive) EXPECT_EQ(RunSettings.InstallFromDrive, c.drive);
    int prompts = 0;
    for (const std::string& s : screens) prompts += s.find("Please insert the following disk") != std::string::npos;
    EXPECT_EQ(prompts, c.prompts);
  }
  EXPECT_EQ(RunLines({"VerifyCorrectMedia A: VOLUMELABEL DISK1"}), 31);
  EXPECT_EQ(ShownError(), 116);
}

TEST_F(VolumeTest, InstallSeriesSwitchesLibraries) {
  kit::LibrarySpec first = ThreeVolumes(0), second = ThreeVolumes(0);
  first.volumes = {{"One", "", 0}};
  second.volumes = {{"Two", "", 0}};
  // One member against three lets MemberCount tell which library is open.
  second.members.resize(1);
  WriteLibrary(first, "LIB1.PVL", {"C"});
  WriteLibrary(second, "LIB2.PVL", {"C"});
  // A bare series name is looked up with the extension .001, so the library needs a copy under
  // that name.
  pc.Write("C", "LIB2.001", pc.Read("C", "LIB2.PVL"));
  LibraryState.LibraryFilePath = "C:\\LIB1.PVL";
  OpenLibrary();
  // Files queued from the first library must not survive the change: member numbers would then
  // point into another directory. QueuedCount is checked for 0 below.
  ASSERT_EQ(RunLines({"QueAllFiles", "InstallSeries lib2"}), std::nullopt) << console;
  EXPECT_EQ(RunSettings.LibraryPath, "LIB2.001");
  EXPECT_EQ(LibraryState.LibraryFilePath, "LIB2.001");
  EXPECT_EQ(LibraryState.MemberCount, 1);
  EXPECT_EQ(QueueState.QueuedCount, 0);
  EXPECT_TRUE(screens.empty());  // a library name: no disk check

  // A name with its own drive and extension is kept as written, without .001 and without a
  // backslash after the colon.
  ASSERT_EQ(RunLines({"InstallSeries C:LIB1.PVL"}), std::nullopt) << console;
  EXPECT_EQ(LibraryState.LibraryFilePath, "C:LIB1.PVL");
  EXPECT_EQ(LibraryState.MemberCount, 3);

  EXPECT_EQ(RunLines({"InstallSeries \"Disk two"}), 31);
  EXPECT_EQ(ShownError(), 116);

  // A described disk is checked: removable, its label, line 3 of DISK.ID in the root.
  pc.AddFloppy('A', {"d1", "d2"});
  Reconfigure([](pc::machine::MachineConfig& m) { m.drives[0]->disks[1].label = "SER2"; });
  pc.Write("d2", "DISK.ID", "x\r\ny\r\nSeries Two Disk\r\n");
  WriteLibrary(second, "NEXT.PVL", {"d2"});
  RunSettings.InstallFromDrive = 'A';
  screens.clear();
  // Disk 2, which carries the label and the library, goes in at the first key wait.
  InsertAt({{1, 2}});
  Keys = {27};  // Esc: the drive stays A:
  ASSERT_EQ(RunLines({"InstallSeries \"series two\" A:NEXT.PVL VOLUMELABEL=SER2"}), std::nullopt) << console;
  ASSERT_GE(screens.size(), 1u);
  // The prompt repeats the description as the script wrote it, in lower case, not the text found
  // in DISK.ID.
  EXPECT_NE(screens[0].find("Please insert the series two"), std::string::npos);
}

}  // namespace
}  // namespace meridune::test

// Libraries written by the kit, found and opened by the engine: the search, the layout checks,
// the tables and the member accessors.
#include <gtest/gtest.h>

#include <cstdio>

#include "meridune/common/byte_order.h"
#include "meridune/common/crc16.h"
#include "meridune/library/library_format.h"
#include "meridune/library/member_entries.h"
#include "tests/library/library_fixture.h"

namespace meridune::test {
namespace {

using namespace meridune::pvl;

// Checks how the engine finds, opens and refuses a library. SampleSpec describes the library of
// two members that most checks start from; the kit turns it into file bytes, which go onto drive C
// as they are or after an edit, and OpenLibrary fills the global LibraryState that is then read.
// Since a second open is ignored, a test that opens several files has to call ResetLibrary in
// between. A refused file ends the run, which EndOf turns into an exit code. Record and name
// parsers are also called directly on handmade bytes.
kit::LibrarySpec SampleSpec() {
  kit::LibrarySpec spec;
  spec.libraryName = "Brimhollow Suite";
  spec.seriesName = "Release 3";
  spec.useDiskId = 1;
  spec.driveRequirement = 3;
  spec.defaultDirectory = "BRIM";
  spec.destinations = {"[InstallationDirectory]\\DATA", "C:\\BRIMTMP"};
  spec.volumes = {{"Brimhollow Disk 1", "BRIMDISK1", 0}};
  // The long run of one letter lets Method11 store fewer than the 3004 bytes, which the opening
  // test relies on.
  kit::LibraryMember a = Member("AGENT.EXE", std::string(3000, 'a') + "tail");
  a.method = Method11;
  a.groups = {1, 2, 0};
  a.requiredGroups = {3, 0, 0};
  a.attributes = 0x21;
  a.date = 0x2A5C;
  a.time = 0x51F2;
  a.destination = 1;
  a.defaultQueueFlags = QueueInquire | QueueIfNewer;
  kit::LibraryMember b = Member("README", "read me\r\n");
  b.crcValid = false;
  b.groups = {3, 0, 0};
  spec.members = {a, b};
  return spec;
}

TEST_F(LibraryTest, AWrittenLibraryOpensWithEveryFieldAsWritten) {
  kit::LibrarySpec spec = SampleSpec();
  WriteLibrary(spec, "SUITE.PVL");
  ASSERT_EQ(FindLibraryFile(), 1);
  EXPECT_EQ(LibraryState.LibraryFilePath, "C:\\SUITE.PVL");
  EXPECT_EQ(LibraryState.LibraryFound, 1);
  OpenLibrary();
  const LibraryStateRecord& lib = LibraryState;
  ASSERT_EQ(lib.MemberCount, 2);
  EXPECT_EQ(lib.LibraryHandle, 0);
  // Member data ends where the directory begins, so no read of member data may pass that offset.
  EXPECT_EQ(lib.ReadLimit, lib.DirectoryOffset);
  EXPECT_EQ(lib.Header.LibraryName, "Brimhollow Suite");
  EXPECT_EQ(lib.Header.SeriesName, "Release 3");
  EXPECT_EQ(lib.Header.UseDiskId, 1);
  EXPECT_EQ(lib.Header.DriveRequirement, 3);
  EXPECT_EQ(SystemValues.LibraryDirectory, "BRIM");
  EXPECT_EQ(lib.Destinations, spec.destinations);
  ASSERT_EQ(lib.VolumeCount, 1);
  EXPECT_EQ(lib.Volumes[0].VolumeName, "Brimhollow Disk 1");
  EXPECT_EQ(lib.Volumes[0].LabelText, "BRIMDISK1");
  // Keeps the destinations as the library gave them, one per member, because a "to" text in a
  // queue statement overwrites the word in the entry.
  EXPECT_EQ(lib.OriginalDestinations, (std::vector<std::uint16_t>{1, 0}));

  EXPECT_EQ(GetMemberByte(0, FieldMark), EntryMark);
  EXPECT_EQ(GetMemberByte(0, FieldMethod), Method11 | CrcValid);
  EXPECT_EQ(GetMemberByte(1, FieldMethod), MethodStored);
  EXPECT_EQ(MemberNameOf(GetMemberFieldPointer(0, FieldName)), "AGENT.EXE");
  EXPECT_EQ(MemberNameOf(GetMemberFieldPointer(1, FieldName)), "README");
  EXPECT_EQ(GetMemberByte(0, FieldAttributes), 0x21);
  EXPECT_EQ(GetMemberWord(0, FieldDate), 0x2A5C);
  EXPECT_EQ(GetMemberWord(0, FieldTime), 0x51F2);
  std::string agent = std::string(3000, 'a') + "tail";
  EXPECT_EQ(GetMemberWord(0, FieldCrc),
            UpdateCrc16(0, std::span(reinterpret_cast<const std::uint8_t*>(agent.data()), agent.size())));
  EXPECT_EQ(GetMemberLong(0, FieldExpandedSize), 3004u);
  EXPECT_LT(GetMemberLong(0, FieldStoredSize), 3004u);
  EXPECT_EQ(GetMemberLong(0, FieldOffset), 0u);
  // Stored data follow one another without a gap, and offsets count from the first member.
  EXPECT_EQ(GetMemberLong(1, FieldOffset), GetMemberLong(0, FieldStoredSize));
  EXPECT_EQ(GetMemberLong(1, FieldStoredSize), 9u);
  EXPECT_EQ(GetMemberByte(0, FieldStartVolume), 1);
  std::span<std::uint8_t> groups = GetMemberFieldPointer(0, FieldGroups);
  EXPECT_EQ(std::vector<std::uint8_t>(groups.begin(), groups.end()), (std::vector<std::uint8_t>{1, 2, 0}));
  std::span<std::uint8_t> required = GetMemberFieldPointer(0, FieldRequiredGroups);
  EXPECT_EQ(required[0], 3);
  EXPECT_EQ(GetMemberWord(0, FieldDestination), 1);
  EXPECT_EQ(GetMemberByte(0, FieldDefaultQueueFlags), QueueInquire | QueueIfNewer);
  EXPECT_EQ(GetMemberByte(0, FieldQueueFlags), 0);

  // A second open does nothing.
  LibraryState.LibraryFilePath = "C:\\NOTHERE.PVL";
  OpenLibrary();
  EXPECT_EQ(LibraryState.MemberCount, 2);
}

TEST_F(LibraryTest, TheSearchPrefersAVolumeSetAndTakesANamedLibraryUnchecked) {
  kit::LibrarySpec spec = SampleSpec();
  WriteLibrary(spec, "ZED.PVL");
  WriteLibrary(spec, "ALPHA.001");
  // The volume set is taken while both are there; ZED.PVL only gets its turn once ALPHA.001 is
  // gone.
  ASSERT_EQ(FindLibraryFile(), 1);
  EXPECT_EQ(LibraryState.LibraryFilePath, "C:\\ALPHA.001");

  ResetLibrary();
  std::remove(pc.Host("C/ALPHA.001").c_str());
  ASSERT_EQ(FindLibraryFile(), 1);
  EXPECT_EQ(LibraryState.LibraryFilePath, "C:\\ZED.PVL");

  ResetLibrary();
  std::remove(pc.Host("C/ZED.PVL").c_str());
  EXPECT_EQ(FindLibraryFile(), 0);
  EXPECT_EQ(LibraryState.LibraryFound, 0);

  // A named library is taken as it stands; only opening it fails (message 187, the run ends).
  RunSettings.LibraryNamed = 1;
  RunSettings.LibraryPath = "C:\\MISSING.PVL";
  ASSERT_EQ(FindLibraryFile(), 1);
  EXPECT_EQ(LibraryState.LibraryFound, 0);
  EXPECT_EQ(EndOf([] { OpenLibrary(); }), 31);
  EXPECT_NE(console.find("No library for queued files.: C:\\MISSING.PVL"), std::string::npos) << console;
}

// Edits of a written library's bytes, and what opening the result gives.
struct LayoutCase {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> edit;
  int error;          // script error shown, or 0
  int endCode;        // -1: the open succeeds
  int memberCount;
};

// The trailer closes the file: the directory offset is its last four bytes and the header offset
// starts eight bytes before that.
std::uint32_t DirectoryOffsetOf(const std::vector<std::uint8_t>& f) { return ReadU32(f, f.size() - 4); }
std::uint32_t HeaderOffsetOf(const std::vector<std::uint8_t>& f) { return ReadU32(f, f.size() - 12); }
// Only the trailer changes, the header itself stays put. The directory's length follows from the
// distance between the two offsets, so moving this one lengthens or shortens the directory.
void SetHeaderOffset(std::vector<std::uint8_t>& f, std::uint32_t v) { PutU32(f, f.size() - 12, v); }

TEST_F(LibraryTest, LayoutsAreCheckedBeforeAnyTableIsUsed) {
  // A missing tag, a missing trailer or a directory offset past the end gives error 235. Error 49
  // means that the directory has no room for one entry: 46 bytes after the 6 of the tag are one
  // short of an entry of 47. A header or a count that leads past the end shows up only as a failed
  // read, with exit code 31 and no script error number.
  const std::vector<LayoutCase> cases = {
      {"as written", [](auto&) {}, 0, -1, 2},
      {"tag in lower case", [](auto& f) { std::copy_n("[pvm]", 5, f.begin() + DirectoryOffsetOf(f) + 1); }, 0, -1, 2},
      {"no tag", [](auto& f) { f[DirectoryOffsetOf(f) + 2] = 'X'; }, 235, 31, 0},
      {"directory of 46 bytes",
       [](auto& f) { SetHeaderOffset(f, DirectoryOffsetOf(f) + 6 + 46); }, 49, 31, 0},
      {"header below the directory",
       [](auto& f) { SetHeaderOffset(f, DirectoryOffsetOf(f) + 2); }, 49, 31, 0},
      {"directory past the end", [](auto& f) { PutU32(f, f.size() - 4, 0x7FFFFFF0u); }, 235, 31, 0},
      {"header past the end", [](auto& f) { SetHeaderOffset(f, static_cast<std::uint32_t>(f.size())); }, 0, 31, 0},
      {"destination count past the end",
       [](auto& f) { PutU16(f, HeaderOffsetOf(f) + HeaderSize + ReservedAfterHeader, 0xFFFF); }, 0, 31, 0},
      {"file shorter than its trailer", [](auto& f) { f.resize(8); }, 235, 31, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLibrary();
    console.clear();
    std::string error;
    std::vector<std::uint8_t> file = kit::BuildLibrary(SampleSpec(), error).at(0);
    c.edit(file);
    pc.Write("C", "LIB.PVL", std::string(file.begin(), file.end()));
    LibraryState.LibraryFilePath = "C:\\LIB.PVL";
    std::optional<int> end = EndOf([] { OpenLibrary(); });
    EXPECT_EQ(end.value_or(-1), c.endCode) << console;
    EXPECT_EQ(ShownError(), c.error) << console;
    // These cases show no script error number, so the message about the failed read tells that the
    // run ended for the expected reason.
    if (c.endCode == 31 && c.error == 0)
      EXPECT_NE(console.find("reading a file C:\\LIB.PVL"), std::string::npos) << console;
    if (!end) EXPECT_EQ(LibraryState.MemberCount, c.memberCount);
  }
}

TEST_F(LibraryTest, SpareDirectoryBytesAreIgnoredAndAZeroVolumeCountReadsOneRecord) {
  std::string error;
  kit::LibrarySpec spec = SampleSpec();
  std::vector<std::uint8_t> file = kit::BuildLibrary(spec, error).at(0);
  // 100 directory bytes: two entries and 6 spare bytes before the header.
  const std::uint32_t header = HeaderOffsetOf(file);
  // The bytes push the header back, so the offset in the trailer has to grow by 6 too; 100 divided
  // by 47 still gives two entries.
  file.insert(file.begin() + header, 6, 0xEE);
  SetHeaderOffset(file, header + 6);
  // The volume count behind the two destinations becomes 0.
  const std::size_t countAt = header + 6 + HeaderSize + ReservedAfterHeader + 2 + 2 * DestinationSize;
  file[countAt] = 0;
  pc.Write("C", "LIB.PVL", std::string(file.begin(), file.end()));
  LibraryState.LibraryFilePath = "C:\\LIB.PVL";
  OpenLibrary();
  EXPECT_EQ(LibraryState.DirectorySize, 100u);
  EXPECT_EQ(LibraryState.MemberCount, 2);
  // A count of 0 is read as 1, so an opened library has at least one volume record.
  EXPECT_EQ(LibraryState.VolumeCount, 1);
  EXPECT_EQ(LibraryState.Volumes[0].LabelText, "BRIMDISK1");
}

TEST_F(LibraryTest, CountedTextsAreClampedToTheirFields) {
  // Each text starts with its length byte. A length of 255 has to come down to the field's limit,
  // or the text would take in bytes of the next field or run past the record.
  std::vector<std::uint8_t> header(HeaderSize, 'x');
  header[HeaderLibraryName] = 255;
  header[HeaderSeriesName] = 255;
  header[HeaderDefaultDirectory] = 255;
  LibraryHeaderRecord h = ParseLibraryHeader(header);
  EXPECT_EQ(h.LibraryName.size(), LibraryNameLimit);
  EXPECT_EQ(h.SeriesName.size(), SeriesNameLimit);
  EXPECT_EQ(h.DefaultDirectory.size(), DefaultDirectoryLimit);
  std::vector<std::uint8_t> volume(VolumeRecordSize, 'v');
  volume[VolumeNameAt] = 255;
  volume[VolumeLabelAt] = 255;
  VolumeRecord v = ParseVolumeRecord(volume);
  EXPECT_EQ(v.VolumeName.size(), VolumeNameLimit);
  EXPECT_EQ(v.LabelText.size(), VolumeLabelLimit);
  std::vector<std::uint8_t> destination(DestinationSize, 'd');
  destination[0] = 255;
  EXPECT_EQ(ParseDestinationRecord(destination).size(), DestinationTextLimit);
}

TEST_F(LibraryTest, OnlyPlainEightThreeNamesAreMemberNames) {
  // Path separators, drive letters and .. are refused, as are DOS device names with or without an
  // extension and parts longer than 8 and 3 characters.
  const struct {
    std::string field;  // up to 13 bytes; the rest is NUL
    bool plain;
  } cases[] = {
      {"AGENT.EXE", true},      {"README", true},         {"A.B", true},
      {"..\\AUTOEXEC.BAT", false}, {"\\CONFIG.SYS", false}, {"C:AGENT.EXE", false},
      {"DIR/AGENT", false},     {"..", false},            {"", false},
      {"TOOLONGNAME.EXE", false}, {"AGENT.EXEC", false},  {"CON", false},
      {"NUL.TXT", false},       {std::string(13, 'A'), false},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> field(NameFieldSize, 0);
    // Copies at most the field's 13 bytes. Thirteen letters fill it without a closing NUL, and
    // such a name is refused.
    std::copy_n(c.field.begin(), std::min<std::size_t>(c.field.size(), NameFieldSize), field.begin());
    EXPECT_EQ(IsPlainMemberName(field), c.plain) << c.field;
  }
}

TEST_F(LibraryTest, VolumeFileNames) {
  // The last three characters are replaced by the volume number, padded with zeros: volume 12
  // turns PROGS.001 into PROGS.012, and X.1 becomes 007 as a whole. A path of fewer than three
  // characters stays as it is and gives false.
  const struct {
    std::string path;
    unsigned volume;
    std::string result;
    bool made;
  } cases[] = {
      {"A:\\PROGS.001", 12, "A:\\PROGS.012", true},
      {"LIB.PVL", 2, "LIB.002", true},
      {"A:\\PROGS.001", 255, "A:\\PROGS.255", true},
      {"X.1", 7, "007", true},
      {"AB", 1, "AB", false},
      {"", 1, "", false},
  };
  for (const auto& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(MakeVolumeFileName(path, c.volume), c.made) << c.path;
    EXPECT_EQ(path, c.result) << c.path;
  }
}

TEST_F(LibraryTest, AccessorsTouchOnlyTheirFieldsAndSettersMarkThePage) {
  WriteLibrary(SampleSpec(), "LIB.PVL");
  LibraryState.LibraryFilePath = "C:\\LIB.PVL";
  OpenLibrary();
  // A copy, since the span looks into the page itself and would show later changes too.
  std::vector<std::uint8_t> before(GetMemberEntry(0).begin(), GetMemberEntry(0).end());
  // An accessor works only on fields of its own kind: asking for the name as a byte or the date as
  // a long gives 0, and a pointer to the date is empty.
  EXPECT_EQ(GetMemberByte(0, FieldName), 0);
  EXPECT_TRUE(GetMemberFieldPointer(0, FieldDate).empty());
  EXPECT_EQ(GetMemberWord(0, FieldStoredSize), 0);
  EXPECT_EQ(GetMemberLong(0, FieldDate), 0u);
  // A setter refused for its field still marks the page as changed, but leaves the entry's bytes
  // alone.
  SetMemberWord(0, FieldStoredSize, 0x1234);
  EXPECT_EQ(LibraryState.Page.PageDirty, 1);
  SetMemberByte(0, FieldCrc, 9);
  EXPECT_EQ(std::vector<std::uint8_t>(GetMemberEntry(0).begin(), GetMemberEntry(0).end()), before);
  SetMemberByte(0, FieldQueueFlags, 0x81);
  SetMemberWord(0, FieldDestination, 0x8001);
  EXPECT_EQ(GetMemberByte(0, FieldQueueFlags), 0x81);
  EXPECT_EQ(GetMemberWord(0, FieldDestination), 0x8001);
  // Past the last entry nothing is read or written.
  EXPECT_TRUE(GetMemberEntry(2).empty());
  SetMemberByte(2, FieldQueueFlags, 1);
  EXPECT_EQ(GetMemberByte(2, FieldQueueFlags), 0);
}

}  // namespace
}  // namespace meridune::test

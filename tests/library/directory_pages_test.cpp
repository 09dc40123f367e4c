// Directories larger than one page: the page file, page exchange with write-back, the choice of
// the temporary directory's drive and what the end of the run removes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "meridune/library/library_format.h"
#include "meridune/library/member_entries.h"
#include "tests/library/library_fixture.h"

namespace meridune::test {
namespace {

using namespace meridune::pvl;

std::string NameOf(unsigned i) {
  std::string digits = std::to_string(i);
  return "F" + std::string(5 - digits.size(), '0') + digits + ".DAT";
}

kit::LibrarySpec SpecOf(unsigned count) {
  kit::LibrarySpec spec;
  spec.libraryName = "Paged";
  for (unsigned i = 0; i < count; ++i) {
    kit::LibraryMember m = Member(NameOf(i), std::string(i % 7, 'x'));
    m.date = static_cast<std::uint16_t>(i);
    m.groups = {static_cast<std::uint8_t>(i % 255 + 1), 0, 0};
    spec.members.push_back(m);
  }
  return spec;
}

class PagingTest : public LibraryTest {
 protected:
  void Open(unsigned count) {
    WriteLibrary(SpecOf(count), "BIG.PVL");
    LibraryState.LibraryFilePath = "C:\\BIG.PVL";
    OpenLibrary();
  }
  std::string HostFile(const std::string& rel) {
    std::ifstream in(pc.Host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(PagingTest, OnePageIsNeverSpooled) {
  Open(200);
  EXPECT_EQ(LibraryState.Page.Spooled, 0);
  EXPECT_EQ(LibraryState.Page.PageBytes, 9400);
  EXPECT_EQ(TempDirectory.Made, 0);
  EXPECT_FALSE(std::filesystem::exists(pc.Host("C/ISFYZQVO.TWJ")));
  EXPECT_EQ(MemberNameOf(GetMemberFieldPointer(199, FieldName)), NameOf(199));
}

TEST_F(PagingTest, ALargerDirectoryReadsTheSameThroughThePageFile) {
  // 3000 entries are 141000 bytes: the drive needs (141000 / 32768 + 2) * 32768 bytes free.
  Reconfigure([](pc::machine::MachineConfig& m) { m.drives[2]->freeBytes = 196608; });
  Open(3000);
  ASSERT_EQ(LibraryState.Page.Spooled, 1);
  EXPECT_EQ(TempDirectory.Path, "C:\\ISFYZQVO.TWJ");
  EXPECT_EQ(LibraryState.Page.PageFilePath, "C:\\ISFYZQVO.TWJ\\SWAPFILE.HDR");
  for (unsigned i = 0; i < 3000; i += 7) {
    ASSERT_EQ(MemberNameOf(GetMemberFieldPointer(i, FieldName)), NameOf(i));
    ASSERT_EQ(GetMemberWord(i, FieldDate), i);
    ASSERT_EQ(GetMemberFieldPointer(i, FieldGroups)[0], i % 255 + 1);
  }
  // The page file holds the directory exactly: entry i at byte 47 i.
  const std::string library = HostFile("C/BIG.PVL");
  const std::uint32_t start = LibraryState.DirectoryOffset + TagSize;
  EXPECT_EQ(HostFile("C/ISFYZQVO.TWJ/SWAPFILE.HDR"), library.substr(start, LibraryState.DirectorySize));
}

TEST_F(PagingTest, AChangedPageIsWrittenBackBeforeAnotherIsRead) {
  Open(1500);
  SetMemberByte(5, FieldQueueFlags, 0x81);
  SetMemberWord(1400, FieldDestination, 0x8002);  // past 1394 entries the page offset needs 32 bits
  EXPECT_EQ(GetMemberWord(450, FieldDate), 450);
  EXPECT_EQ(LibraryState.Page.PageFirst, 400u);
  EXPECT_EQ(GetMemberByte(5, FieldQueueFlags), 0x81);
  EXPECT_EQ(GetMemberWord(1400, FieldDestination), 0x8002);
  EXPECT_EQ(GetMemberWord(1499, FieldDate), 1499);  // the last, short page
  EXPECT_EQ(GetMemberWord(1400, FieldDestination), 0x8002);
}

TEST_F(PagingTest, TheTemporaryDirectoryGoesOnALocalFixedDriveWithSpace) {
  const struct {
    const char* what;
    std::optional<std::uint64_t> cFree, dFree, eFree;  // C: fixed, D: network, E: fixed
    char drive;  // 0: error 104
  } cases[] = {
      {"first local drive with space", 1 << 20, 1 << 20, 1 << 20, 'C'},
      {"a later local drive beats a network drive", 1000, 1 << 20, 1 << 20, 'E'},
      {"the network drive when no local one has space", 1000, 1 << 20, 1000, 'D'},
      {"no drive with space", 1000, 1000, 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLibrary();
    console.clear();
    Reconfigure([&](pc::machine::MachineConfig& m) {
      m.drives[2]->freeBytes = c.cFree;
      m.drives[3] = pc.FixedDrive("D", pc::machine::DriveKind::kNetwork);
      m.drives[3]->freeBytes = c.dFree;
      m.drives[4] = pc.FixedDrive("E");
      m.drives[4]->freeBytes = c.eFree;
    });
    std::optional<int> end = EndOf([] { MakeTempDirectory(65536); });
    if (c.drive == 0) {
      EXPECT_EQ(end, 31);
      EXPECT_EQ(ShownError(), 104);
    } else {
      EXPECT_EQ(end, std::nullopt) << console;
      EXPECT_EQ(TempDirectory.Path[0], c.drive);
      // Asked again, the directory stays where it is.
      MakeTempDirectory(1 << 30);
      EXPECT_EQ(TempDirectory.Path[0], c.drive);
      RemovePageFiles();
    }
  }
}

TEST_F(PagingTest, TheEndOfTheRunRemovesOnlyWhatTheEngineMade) {
  Open(300);
  ASSERT_TRUE(std::filesystem::exists(pc.Host("C/ISFYZQVO.TWJ/SWAPFILE.HDR")));
  RemovePageFiles();
  EXPECT_FALSE(std::filesystem::exists(pc.Host("C/ISFYZQVO.TWJ")));

  // A directory of that name that was there before keeps its other files.
  ResetLibrary();
  pc.Write("C", "ISFYZQVO.TWJ/KEEP.TXT", "mine");
  Open(300);
  RemovePageFiles();
  EXPECT_FALSE(std::filesystem::exists(pc.Host("C/ISFYZQVO.TWJ/SWAPFILE.HDR")));
  EXPECT_TRUE(std::filesystem::exists(pc.Host("C/ISFYZQVO.TWJ/KEEP.TXT")));
}

TEST_F(PagingTest, APageFileThatCannotBeReadEndsTheRun) {
  Reconfigure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.failRead = {"\\ISFYZQVO.TWJ\\SWAPFILE.HDR"}; });
  // Opening reads every entry's destination, so the second page is read from the page file.
  EXPECT_EQ(EndOf([this] { Open(450); }), 31);
  EXPECT_NE(console.find("reading a file C:\\ISFYZQVO.TWJ\\SWAPFILE.HDR"), std::string::npos) << console;
}

}  // namespace
}  // namespace meridune::test

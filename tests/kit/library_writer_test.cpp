// The kit's library writer: volume sets split the member data stream at the shares given, and
// the writer refuses what the reader could not take.
#include <gtest/gtest.h>

#include "kit/library_writer.h"
#include "meridune/common/byte_order.h"
#include "meridune/library/library_format.h"

namespace {

using namespace meridune;

// Builds libraries in memory and reads the resulting bytes back at the offsets of the library
// format, without going through a reader. The first test follows three members over three volumes
// and checks directory entries, volume records and file sizes against sums done by hand. The
// second breaks one thing at a time in a small specification and expects an empty result with an
// error text.
kit::LibraryMember Member(std::string name, std::size_t size, char fill) {
  kit::LibraryMember m;
  m.name = std::move(name);
  m.data.assign(size, static_cast<std::uint8_t>(fill));
  return m;
}

TEST(LibraryWriter, AVolumeSetCarriesTheStreamAcrossItsVolumes) {
  kit::LibrarySpec spec;
  spec.members = {Member("A.DAT", 10000, 'a'), Member("B.DAT", 30000, 'b'), Member("C.DAT", 100, 'c')};
  // The members come to 40100 bytes. Two volumes take 12000 and 20000, and the share of 0 takes
  // the rest, 8100.
  spec.volumes = {{"Disk 1", "DISK1", 12000}, {"Disk 2", "DISK2", 20000}, {"Disk 3", "DISK3", 0}};
  std::string error;
  std::vector<std::vector<std::uint8_t>> files = kit::BuildLibrary(spec, error);
  ASSERT_EQ(files.size(), 3u) << error;
  const std::vector<std::uint8_t>& first = files[0];
  // The last four bytes of the first volume tell where the directory begins.
  const std::uint32_t directory = ReadU32(first, first.size() - 4);
  EXPECT_EQ(directory, 12000u);  // volume 1's share ends at its tag
  EXPECT_EQ(files[1].size(), 20000u);
  EXPECT_EQ(files[2].size(), 40100u - 32000u);
  // Entries follow one another from 6 bytes past the directory's start. The span is a view into
  // files[0], which must stay unchanged while the lambdas are used.
  const auto entry = [&](int i) { return std::span(first).subspan(directory + 6 + i * pvl::EntrySize, pvl::EntrySize); };
  const auto offsetOf = [&](int i) { return ReadU32(entry(i), pvl::FieldOffsets[pvl::FieldOffset]); };
  const auto volumeOf = [&](int i) { return entry(i)[pvl::FieldOffsets[pvl::FieldStartVolume]]; };
  EXPECT_EQ(volumeOf(0), 1);
  EXPECT_EQ(offsetOf(0), 0u);
  EXPECT_EQ(volumeOf(1), 1);  // B starts at 10000, in volume 1, and runs over volumes 2 and 3
  EXPECT_EQ(offsetOf(1), 10000u);
  EXPECT_EQ(volumeOf(2), 3);
  EXPECT_EQ(offsetOf(2), 40000u - 32000u);
  // The offset serves directly as an index into the third file, as that volume holds member data
  // from its first byte.
  EXPECT_EQ(files[2][offsetOf(2)], 'c');
  EXPECT_EQ(entry(0)[pvl::FieldOffsets[pvl::FieldDefaultQueueFlags]], pvl::QueueInquire);
  // The volume records carry each share's start.
  const std::uint32_t header = ReadU32(first, first.size() - 12);
  // Points at the first volume record; the byte before it is the record count. The next two
  // records must start at 12000 and at 12000 + 20000 = 32000.
  const std::size_t volumes = header + pvl::HeaderSize + pvl::ReservedAfterHeader + 2 + 1;
  EXPECT_EQ(first[volumes - 1], 3);
  EXPECT_EQ(ReadU32(first, volumes + pvl::VolumeRecordSize + pvl::VolumeStartAt), 12000u);
  EXPECT_EQ(ReadU32(first, volumes + 2 * pvl::VolumeRecordSize + pvl::VolumeStartAt), 32000u);
  EXPECT_EQ(kit::DiskIdText(spec, 2), "\r\n\r\nDisk 2\r\n");
}

TEST(LibraryWriter, RefusesWhatTheReaderCannotTake) {
  const struct {
    const char* what;
    // Runs on a fresh specification for each row, so no change carries over to the next.
    std::function<void(kit::LibrarySpec&)> edit;
  } cases[] = {
      {"no member", [](kit::LibrarySpec& s) { s.members.clear(); }},
      {"zero default queue flags", [](kit::LibrarySpec& s) { s.members[0].defaultQueueFlags = 0; }},
      {"no volume", [](kit::LibrarySpec& s) { s.volumes.clear(); }},
      {"a middle volume under 16 KB",
       [](kit::LibrarySpec& s) { s.volumes = {{"1", "", 100}, {"2", "", 100}, {"3", "", 0}}; }},
      {"a label of 12 characters", [](kit::LibrarySpec& s) { s.volumes[0].label = "ABCDEFGHIJKL"; }},
      {"a destination it does not have", [](kit::LibrarySpec& s) { s.members[0].destination = 1; }},
      {"a long default directory", [](kit::LibrarySpec& s) { s.defaultDirectory = "ABCDEFGHIJKLM"; }},
  };
  for (const auto& c : cases) {
    kit::LibrarySpec spec;
    // 40000 bytes are enough to leave data for the third volume in the row with two shares of 100.
    spec.members = {Member("A.DAT", 40000, 'a')};
    c.edit(spec);
    std::string error;
    EXPECT_TRUE(kit::BuildLibrary(spec, error).empty()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace

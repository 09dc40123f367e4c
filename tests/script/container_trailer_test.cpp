/*
 * Builds trailer records in memory and checks how they are found at the end of a file and when
 * their offsets are accepted. FindContainerTrailer gets the file's last bytes and the full file
 * size, and fills a ContainerTrailer. TrailerOffsetsValid then judges that record by its own
 * fields, without the file, so the last test fills them in by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meridune/script/container_format.h"

using namespace meridune;

namespace {

// Lowest byte first: 100 is stored as 64 00 00 00 in hex. The caller must leave four bytes from at
// onwards.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The label is stored with its length in front, at byte 4, and has room for 14 characters before
// the byte at 19; "[ENGLISH.LRM ]" fills it exactly. The marker starts at byte 20, so a search
// that hits the marker must go back 20 bytes to reach the record.
std::vector<std::uint8_t> Trailer(std::uint32_t module, std::string label, std::uint32_t script,
                                  std::uint32_t header, std::uint32_t data, std::uint32_t directory) {
  std::vector<std::uint8_t> t(TrailerSize, 0);
  PutU32(t, 0, module);
  t[4] = static_cast<std::uint8_t>(label.size());
  std::copy(label.begin(), label.end(), t.begin() + 5);
  t[19] = 12;
  std::copy(TrailerMarker.begin(), TrailerMarker.end(), t.begin() + 20);
  PutU32(t, 32, script);
  PutU32(t, 36, header);
  PutU32(t, 40, data);
  PutU32(t, 44, directory);
  return t;
}

}  // namespace

TEST(ContainerTrailer, FoundNearestTheEnd) {
  std::vector<std::uint8_t> file(5000, 'x');
  auto first = Trailer(1, "[OLD.LRM]", 0, 0, 0, 0);
  std::copy(first.begin(), first.end(), file.begin() + 3500);
  auto last = Trailer(10, "[ENGLISH.LRM ]", 100, 0, 0, 0);
  file.insert(file.end(), last.begin(), last.end());
  // The file is 5048 bytes long, so the tail begins at 3000 and the older record at 3500 is in
  // view too. The later one has to win.
  std::span<const std::uint8_t> tail(file.data() + file.size() - 2048, 2048);
  ContainerTrailer t;
  ASSERT_TRUE(FindContainerTrailer(tail, static_cast<std::uint32_t>(file.size()), t));
  // Start counts from the beginning of the file, not of the tail.
  EXPECT_EQ(t.Start, file.size() - TrailerSize);
  EXPECT_EQ(t.LanguageModuleOffset, 10u);
  EXPECT_EQ(t.LanguageModuleLabel, "[ENGLISH.LRM ]");
  EXPECT_EQ(t.ScriptOffset, 100u);
  EXPECT_TRUE(TrailerOffsetsValid(t));
}

TEST(ContainerTrailer, MarkerWhoseRecordLeavesTheFileIsNoTrailer) {
  std::vector<std::uint8_t> file(100, 'x');
  std::string marker(TrailerMarker);
  std::copy(marker.begin(), marker.end(), file.end() - 12);  // record would run 16 bytes past the end
  ContainerTrailer t;
  EXPECT_FALSE(FindContainerTrailer(file, 100, t));
  // The marker stands at byte 0, so its record would have to begin 20 bytes before the file.
  std::vector<std::uint8_t> early(marker.begin(), marker.end());  // too close to the start
  early.resize(48, 0);
  EXPECT_FALSE(FindContainerTrailer(early, 48, t));
}

// An offset of 0 means that section is absent, and four zeros are valid. With the trailer at 1000,
// a section may not start so late that its tag crosses that point, which rules out 995 and 999.
TEST(ContainerTrailer, ContradictoryOffsetsAreDamage) {
  struct Case {
    std::uint32_t script, header, data, directory;
    bool valid;
  };
  const Case cases[] = {
      {0, 0, 0, 0, true},
      {500, 0, 0, 0, true},
      {995, 0, 0, 0, false},     // the script section's tag would reach into the trailer
      {500, 600, 700, 800, true},
      {800, 600, 700, 750, false},  // script starts after the library data
      {0, 600, 5000, 800, false},   // library data outside the file
      {0, 600, 700, 999, false},    // directory tag runs into the trailer
  };
  for (const Case& c : cases) {
    ContainerTrailer t;
    t.Start = 1000;
    t.ScriptOffset = c.script;
    t.LibraryHeaderOffset = c.header;
    t.LibraryDataOffset = c.data;
    t.LibraryDirectoryOffset = c.directory;
    EXPECT_EQ(TrailerOffsetsValid(t), c.valid) << c.script << " " << c.data << " " << c.directory;
  }
}

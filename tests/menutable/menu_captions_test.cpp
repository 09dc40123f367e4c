/*
 * Checks the caption table, the lookup from a menu caption to a directory key, and the places of
 * the interface slots. Captions and keys are tied together by row number, which the lookup
 * returns. The slot offsets are checked as a set of ranges that must fit the image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/menutable/menu_captions.h"

namespace {

using menutable::kInterfaceSlotOffsets;
using menutable::LookupMenuDirectoryKey;
using menutable::MenuCaptionTable;

// Fills the caption with blanks to the full stored width, since the lookup compares those blanks
// too; a longer caption would be cut.
std::string Padded(std::string caption) {
  caption.resize(menutable::kCaptionLength, ' ');
  return caption;
}

TEST(MenuCaptions, TableComesFromTheDataFile) {
  for (const auto& row : MenuCaptionTable) {
    EXPECT_EQ(row.caption.size(), menutable::kCaptionLength);
    EXPECT_FALSE(row.key.empty());
  }
  EXPECT_EQ(MenuCaptionTable[0].caption, Padded("&Word Processing"));
  EXPECT_EQ(MenuCaptionTable[13].caption, Padded("A&ddress Book"));
  EXPECT_EQ(MenuCaptionTable[14].key, "UTILDIR");
}

TEST(MenuCaptions, LookupIsExactOverThirtyCharacters) {
  const struct {
    std::string caption;
    int row;
    const char* key;
  } cases[] = {
      {Padded("&Word Processing"), 0, "WPDIR"},
      {Padded("&Orlimb Quotes"), 9, "ORLDIR"},
      {Padded("A&ddress Book"), 13, "ADDRDIR"},
      {Padded("&Utilities"), 14, "UTILDIR"},
      {Padded("&utilities"), -1, ""},
      {Padded("Utilities"), -1, ""},
      {"&Utilities", -1, ""},
      {Padded(""), -1, ""},
  };
  for (const auto& c : cases) {
    // A miss must return -1 and also clear the key, so a value left from an earlier call cannot
    // pass for a result.
    std::string key = "stale";
    EXPECT_EQ(LookupMenuDirectoryKey(c.caption, key), c.row) << c.caption;
    EXPECT_EQ(key, c.key) << c.caption;
  }
}

TEST(MenuCaptions, SlotsFitTheImageWithoutOverlap) {
  // Sorting a copy lets each slot be compared with its nearest neighbour, whatever order the rows
  // have.
  std::vector<size_t> offsets(kInterfaceSlotOffsets.begin(), kInterfaceSlotOffsets.end());
  std::sort(offsets.begin(), offsets.end());
  for (size_t i = 0; i + 1 < offsets.size(); ++i) {
    EXPECT_GE(offsets[i + 1], offsets[i] + menutable::kInterfaceSlotLength);
  }
  // The last slot must end exactly where the image ends, not merely inside it.
  EXPECT_EQ(offsets.back() + menutable::kInterfaceSlotLength, menutable::kInterfaceImageSize);
}

}  // namespace

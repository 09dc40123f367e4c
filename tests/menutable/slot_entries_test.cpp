// New menu entries' identifiers and the lines of the previous product's slot list.
#include <gtest/gtest.h>

#include "tools/menutable/slotmend.h"

namespace {

using menutable::MenuId;

// Pads with blanks on the right, since the identifier has a fixed width. The text must not be
// longer than a MenuId: std::copy does not check the room at the destination.
MenuId Id(std::string_view text) {
  MenuId id;
  id.fill(' ');
  std::copy(text.begin(), text.end(), id.begin());
  return id;
}

std::string Text(const MenuId& id) { return std::string(id.begin(), id.end()); }

// NextMenuId changes the identifier in place and returns 0, or returns -1 and leaves it alone. The
// first two characters are the group and stay as they are; the digits after them count up, so
// "0409" becomes "0410" but "0499" has no successor.
TEST(NextMenuId, CountsUpWithinTheGroup) {
  const struct {
    const char* from;
    const char* to;  // nullptr: refused, identifier unchanged
  } cases[] = {
      {"04    ", "0400  "},  // the group's own entry
      {"04  12", "0400  "},
      {"0400  ", "0401  "},
      {"0401  ", "0402  "},
      {"0407  ", "0408  "},
      {"0409  ", "0410  "},
      {"040004", "040005"},  // the six-digit form keeps its width
      {"040099", "040100"},
      {"AB00  ", "AB01  "},  // groups need not be digits
      {"0499  ", nullptr},  // would roll into group 05
      {"049999", nullptr},
      {"04AB  ", nullptr},
      {"04 1  ", nullptr},
      {"0401x ", nullptr},
      {"0401 5", nullptr},
  };
  for (const auto& c : cases) {
    MenuId id = Id(c.from);
    if (c.to) {
      EXPECT_EQ(menutable::NextMenuId(id), 0) << c.from;
      EXPECT_EQ(Text(id), c.to) << c.from;
    } else {
      EXPECT_EQ(menutable::NextMenuId(id), -1) << c.from;
      EXPECT_EQ(Text(id), c.from) << c.from;
    }
  }
}

// Columns count from 0: the name begins after 22 characters and is 17 wide, with blanks filling a
// short one. A blank, a dash or a NUL in column 22 means the line holds no slot, and "OPEN SLOT"
// is matched by case and exact spacing.
TEST(ReadSlotLine, TakesColumns22To38) {
  const std::string prefix(22, '.');
  const struct {
    std::string line;
    menutable::SlotLineKind kind;
    const char* name;
  } cases[] = {
      {prefix + "Word Processor   \n", menutable::kSlotLine, "Word Processor   "},
      {prefix + "Ledger\n", menutable::kSlotLine, "Ledger           "},  // short: blanks
      {prefix + "Ledger\r", menutable::kSlotLine, "Ledger           "},
      {prefix + "9 Tools\n", menutable::kSlotLine, "9 Tools          "},
      {prefix + "0123456789ABCDEFG", menutable::kSlotLine, "0123456789ABCDEFG"},  // no line end
      {prefix + " Indented\n", menutable::kNoSlotLine, ""},
      {prefix + "-----------------\n", menutable::kNoSlotLine, ""},
      {prefix + std::string("\0Nul", 4), menutable::kNoSlotLine, ""},
      {"short\n", menutable::kNoSlotLine, ""},
      {std::string(21, '.') + "\n", menutable::kNoSlotLine, ""},
      {"", menutable::kNoSlotLine, ""},
      {prefix + "OPEN SLOT\n", menutable::kOpenSlotLine, ""},
      {prefix + "OPEN SLOTS 7\n", menutable::kOpenSlotLine, ""},
      {prefix + "open slot\n", menutable::kSlotLine, "open slot        "},
      {prefix + "OPEN  SLOT\n", menutable::kSlotLine, "OPEN  SLOT       "},
  };
  for (const auto& c : cases) {
    std::string name;
    // The name is compared only for a slot line; for the other kinds its content is left open.
    EXPECT_EQ(menutable::ReadSlotLine(c.line, name), c.kind) << c.line;
    if (c.kind == menutable::kSlotLine) EXPECT_EQ(name, c.name) << c.line;
  }
}

TEST(NextPathDirectory, PassesOverEmptyDirectories) {
  menutable::PathWalk walk{";C:\\UTIL;;D:\\BAT\\;;;E:;", 0};
  std::vector<std::string> seen;
  std::string directory;
  // A call with true goes back to the start without using up an entry, as the first directory seen
  // afterwards is still C:\UTIL. The second round shows that this also works once the walk has run
  // out.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(menutable::NextPathDirectory(walk, directory, true), 0);
    while (menutable::NextPathDirectory(walk, directory, false) == 0) seen.push_back(directory);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\UTIL", "D:\\BAT\\", "E:", "C:\\UTIL", "D:\\BAT\\",
                                            "E:"}));
  // A walk without a path has nothing to give, so the first call already reports the end with -1.
  menutable::PathWalk empty;
  EXPECT_EQ(menutable::NextPathDirectory(empty, directory, false), -1);
}

}  // namespace

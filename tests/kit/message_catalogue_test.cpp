/*
 * Checks how quoted message text becomes lines, and how numbered entries become a list without
 * gaps. UnescapeMessage is tried alone first; then ParseCatalogue and NumberedMessages run in
 * sequence, each with its own error text. The last test puts the real English source through the
 * same two steps.
 */
#include "kit/message_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

TEST(MessageCatalogue, Escapes) {
  struct Case {
    std::string quoted;
    Lines lines;
  };
  // Backslash-n starts a new line, and a backslash before a quote or another backslash is dropped.
  // Before any other character, as in OS\2, or at the very end, it stays. A final backslash-n
  // leaves an empty last line.
  const std::vector<Case> cases = {
      {R"(Drive %1 is a network drive.\nSecond line)", {"Drive %1 is a network drive.", "Second line"}},
      {R"(Zero length directory name (\"\\\\\") is not possible.)",
       {R"(Zero length directory name ("\\") is not possible.)"}},
      {R"(Please choose a full path (include \":\\\").)", {R"(Please choose a full path (include ":\").)"}},
      {R"(installing in OS\2 protected mode)", {R"(installing in OS\2 protected mode)"}},
      {R"(.CIMPORTANT NOTICE\n\nWe modified the following files:\n)",
       {".CIMPORTANT NOTICE", "", "We modified the following files:", ""}},
      {"", {""}},
      {R"(ends in a backslash\)", {R"(ends in a backslash\)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::UnescapeMessage(c.quoted), c.lines) << c.quoted;
}

TEST(MessageCatalogue, ParsesNumberedLinesAndRefusesGaps) {
  // The entries are out of order and mix CR LF with LF; the result must still be sorted by number.
  const kit::Catalogue catalogue = kit::ParseCatalogue("# comment\n\n1 \"B\"\r\n0 \"A\\nA2\"\n");
  ASSERT_TRUE(catalogue.error.empty()) << catalogue.error;
  std::string error;
  const auto messages = kit::NumberedMessages(catalogue, error);
  ASSERT_TRUE(messages);
  EXPECT_EQ(*messages, (std::vector<Lines>{{"A", "A2"}, {"B"}}));

  EXPECT_FALSE(kit::ParseCatalogue("1 B\n").error.empty());
  EXPECT_FALSE(kit::ParseCatalogue("x \"B\"\n").error.empty());
  EXPECT_FALSE(kit::NumberedMessages(kit::ParseCatalogue("0 \"A\"\n2 \"C\"\n"), error));
  EXPECT_EQ(error, "message 1 is missing");
  // A number given twice is refused too.
  EXPECT_FALSE(kit::NumberedMessages(kit::ParseCatalogue("0 \"A\"\n0 \"C\"\n"), error));
}

TEST(MessageCatalogue, EnglishSourceHoldsEveryMessage) {
  std::ifstream in(BRIM_SOURCE_DIR "/data/english.txt", std::ios::binary);
  std::ostringstream source;
  source << in.rdbuf();
  const kit::Catalogue catalogue = kit::ParseCatalogue(source.str());
  ASSERT_TRUE(catalogue.error.empty()) << catalogue.error;
  std::string error;
  const auto messages = kit::NumberedMessages(catalogue, error);
  ASSERT_TRUE(messages) << error;
  // Stops the test here on a wrong count, since the lines below index up to 219.
  ASSERT_EQ(messages->size(), 222u);
  EXPECT_EQ((*messages)[101].size(), 13u);
  EXPECT_EQ((*messages)[219], Lines{R"(Networks cannot be detected while installing in OS\2 protected mode)"});
  EXPECT_EQ((*messages)[105].size(), 1u);
}

}  // namespace

// GetMenuChoice: its options and block lines as the menu receives them, through a recording menu.
#include <gtest/gtest.h>

#include "tests/support/handler_fixture.h"

namespace meridune::test {
namespace {

// Runs GetMenuChoice statements with the real menu replaced by a recorder, so the tests see the
// values that parsing hands over instead of a drawn screen. Each menu that runs adds one entry to
// a shared list, which is emptied before every test. Statements that fail while being parsed must
// add none.
struct MenuCall {
  int column = 0, row = 0, highlighted = 0;
  std::string style, header;
  bool allowMultiple = false, confirmIfNone = false, preselectAll = false;
  std::vector<MenuChoiceItem> items;
};

std::vector<MenuCall> Calls;

int RecordMenu(int column, int row, std::string_view style, const std::vector<MenuChoiceItem>& items, int highlighted) {
  // The header and options are globals that are reset once the menu is over, so they have to be
  // copied during the call.
  Calls.push_back({column, row, highlighted, std::string(style), WindowingState.PendingHeader, MenuOptions.AllowMultiple,
                   MenuOptions.ConfirmIfNone, MenuOptions.PreselectAll, items});
  // Marks the highlighted item as chosen, standing in for the user's Enter.
  SelectorFlags[static_cast<std::size_t>(highlighted)] = 1;
  return highlighted;
}

class MenuChoice : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    Calls.clear();
    // Comes after the base SetUp, so the recorder is the menu in place when the test starts.
    RunMenuOf = RecordMenu;
  }
};

TEST_F(MenuChoice, OptionsReachTheMenuAndAreResetAfterIt) {
  EXPECT_EQ(RunToEnd({"GetMenuChoice YellowOnBlue @xy(10,5) highlight 2 UseHeader \"Pick one\" AllowMultiple AllowIfNone",
                      "\"Alpha\"", "; the first", "Bravo", "EndGetMenuChoice",
                      "GetMenuChoice highlight 9", "One", "Two", "Three", "EndGetMenuChoice",
                      "GetMenuChoice highlight 0 PreselectAll", "One", "EndGetMenuChoice"}),
            "");
  ASSERT_EQ(Calls.size(), 3u);
  EXPECT_EQ(Calls[0].column, 10);
  EXPECT_EQ(Calls[0].row, 5);
  EXPECT_EQ(Calls[0].highlighted, 2);
  EXPECT_EQ(Calls[0].style, "YellowOnBlue");
  EXPECT_EQ(Calls[0].header, "Pick one");
  EXPECT_TRUE(Calls[0].allowMultiple);
  // AllowIfNone works by switching the confirmation off; without the word it is on, as the second
  // menu shows.
  EXPECT_FALSE(Calls[0].confirmIfNone);
  ASSERT_EQ(Calls[0].items.size(), 2u);
  EXPECT_EQ(Calls[0].items[0].Text, "Alpha");
  // A line starting with ";" belongs to the item before it and keeps its semicolon.
  EXPECT_EQ(Calls[0].items[0].Descriptions, std::vector<std::string>{"; the first"});
  // The second menu keeps the colour, not the rest; a highlight past the items is the last one.
  EXPECT_EQ(Calls[1].style, "YellowOnBlue");
  EXPECT_EQ(Calls[1].column, -1);
  EXPECT_EQ(Calls[1].header, "");
  EXPECT_FALSE(Calls[1].allowMultiple);
  EXPECT_TRUE(Calls[1].confirmIfNone);
  EXPECT_EQ(Calls[1].highlighted, 3);
  // Highlight 0 is the first item.
  EXPECT_EQ(Calls[2].highlighted, 1);
  EXPECT_TRUE(Calls[2].preselectAll);
  // The statement names only PreselectAll, which switches AllowMultiple on as well.
  EXPECT_TRUE(Calls[2].allowMultiple);
}

TEST_F(MenuChoice, BlockLines) {
  std::vector<std::string> lines = {"GetMenuChoice", "; dropped before the first item", "! dropped too", "First"};
  // More descriptions, notes and, below, items than the limits allow: the surplus is dropped
  // without an error.
  for (int i = 0; i < 6; ++i) lines.push_back("; d" + std::to_string(i));
  for (int i = 0; i < 20; ++i) lines.push_back("! n" + std::to_string(i));
  // Longer than an item may be: it is cut to 67 characters and "...", 70 in all.
  lines.push_back(std::string(79, 'x'));
  // A blank line makes no item, so "item 0" comes right after the cut one, at index 2.
  lines.push_back("");
  for (int i = 0; i < 300; ++i) lines.push_back("item " + std::to_string(i));
  lines.push_back("EndGetMenuChoice");
  EXPECT_EQ(RunToEnd(lines), "");
  ASSERT_EQ(Calls.size(), 1u);
  const std::vector<MenuChoiceItem>& items = Calls[0].items;
  ASSERT_EQ(items.size(), kMenuItemLimit);
  EXPECT_EQ(items[0].Text, "First");
  EXPECT_EQ(items[0].Descriptions.size(), kMenuDescriptionLimit);
  EXPECT_EQ(items[0].Notes.size(), kMenuNoteLimit);
  EXPECT_EQ(items[1].Text, std::string(67, 'x') + "...");
  EXPECT_EQ(items[2].Text, "item 0");
}

TEST_F(MenuChoice, Errors) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"GetMenuChoice", "EndGetMenuChoice"}, "2156 on line 1"},
      {{"GetMenuChoice Sideways", "A", "EndGetMenuChoice"}, "2116 on line 1"},
      {{"GetMenuChoice UseHeader Pick", "A", "EndGetMenuChoice"}, "2220 on line 1"},
      {{"GetMenuChoice UseHeader \"Pick", "A", "EndGetMenuChoice"}, "2220 on line 1"},
      {{"GetMenuChoice @xy(81,1)", "A", "EndGetMenuChoice"}, "2013 on line 1"},
  };
  for (const auto& [lines, error] : cases) {
    console.clear();
    EXPECT_EQ(RunToEnd(lines), error) << lines[0];
  }
  EXPECT_TRUE(Calls.empty());
}

// An error that ends a nested level must not hand its header and flags to the next menu.
TEST_F(MenuChoice, AnErrorLeavesTheStartValues) {
  // The words before Sideways have already been taken in when it fails, so the flag and the header
  // were set and must be undone.
  EXPECT_EQ(RunToEnd({"GetMenuChoice AllowMultiple UseHeader \"H\" Sideways", "A", "EndGetMenuChoice"}), "2116 on line 1");
  EXPECT_FALSE(MenuOptions.AllowMultiple);
  EXPECT_TRUE(MenuOptions.Header.empty());
  EXPECT_TRUE(WindowingState.PendingHeader.empty());
}

}  // namespace
}  // namespace meridune::test

// Menus driven by a key script and looked at while they wait: the highlight, scrolling, marks,
// descriptions, and what a GetMenuChoice menu leaves in the SelectorFlags.
#include "tests/support/field_fixture.h"
#include "meridune/screen/menus.h"
#include "meridune/script/command_table.h"
#include "meridune/script/flow_control.h"

namespace meridune {
namespace {

constexpr int kHighlight = 0xF3;  // InverseAttribute of the popup colours 3Fh
constexpr int kCheck = 0xFB, kSquare = 0xFE;

std::vector<MenuChoiceItem> Items(std::initializer_list<const char*> texts) {
  std::vector<MenuChoiceItem> items;
  for (const char* t : texts) items.push_back({t, {}, {}});
  return items;
}

std::vector<MenuChoiceItem> Numbered(int count) {
  std::vector<MenuChoiceItem> items;
  for (int i = 1; i <= count; ++i) items.push_back({"Item " + std::string(i < 10 ? "0" : "") + std::to_string(i), {}, {}});
  return items;
}

class MenuTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    SelectorFlags.fill(0);
    MenuOptions = MenuOptionsRecord{};
  }
  void TearDown() override {
    SelectorFlags.fill(0);
    MenuOptions = MenuOptionsRecord{};
    FieldTest::TearDown();
  }
  // The menu runs as a GetMenuChoice statement's.
  void AsGetMenuChoice() {
    statement_.CommandIndex = IndexOf("GetMenuChoice");
    ScriptPosition.CurrentStatement = &statement_;
  }
  int Menu(const std::vector<MenuChoiceItem>& items, std::vector<std::uint16_t> keys, int initial = 1,
           int column = -1, int row = -1) {
    Keys(std::move(keys));
    return RunMenu(column, row, "NONE", items, initial);
  }
  static std::vector<int> Flags() {
    std::vector<int> set;
    for (int i = 0; i < 256; ++i)
      if (SelectorFlags[static_cast<std::size_t>(i)]) set.push_back(i);
    return set;
  }
  // The first item shown and the highlighted one in a menu of "Item nn" rows at rows top..top+7
  // whose first inner column is inner.
  static std::pair<int, int> Page(const Cells& w, int top, int inner) {
    int first = std::stoi(TextIn(w, top, inner + 6, 2));
    int highlighted = 0;
    for (int r = top; r < top + 8; ++r)
      if (AttrIn(w, r, inner) == kHighlight) highlighted = std::stoi(TextIn(w, r, inner + 6, 2));
    return {first, highlighted};
  }

  StatementNode statement_;
};

// Three items with check marks: a box of 3 inner rows, centred by them (frame at row 10), 10 wide
// from column 35; the rows' text starts after a blank at column 37.
TEST_F(MenuTest, SingleChoiceWithCheckMarks) {
  AsGetMenuChoice();
  SelectorFlags[7] = 1;
  EXPECT_EQ(Menu(Items({"Alpha", "Bravo", "Beta"}), {kDownWord, kEnterWord}), 2);
  EXPECT_EQ(Flags(), std::vector<int>{2});
  ASSERT_EQ(waits_.size(), 2u);
  const Cells& w = waits_[0];
  EXPECT_EQ(CharIn(w, 10, 35), 0xDA);
  EXPECT_EQ(CharIn(w, 14, 44), 0xD9);
  EXPECT_EQ(TextIn(w, 11, 36, 8), "\xFB" " Alpha ");
  EXPECT_EQ(TextIn(w, 12, 36, 8), "  Bravo ");
  for (int c = 36; c <= 43; ++c) {
    EXPECT_EQ(AttrIn(w, 11, c), kHighlight) << c;
    EXPECT_EQ(AttrIn(w, 12, c), 0x3F) << c;
  }
  EXPECT_EQ(AttrIn(w, 11, 35), 0x3F);
  EXPECT_EQ(AttrIn(w, 11, 44), 0x3F);
  EXPECT_EQ(CharIn(waits_[1], 11, 36), ' ');
  EXPECT_EQ(CharIn(waits_[1], 12, 36), kCheck);
  EXPECT_EQ(AttrIn(waits_[1], 12, 36), kHighlight);
  EXPECT_EQ(WindowStack.Depth, -1);
}

TEST_F(MenuTest, WithoutCheckMarksAndOutsideGetMenuChoiceRowsHaveNoMarkColumn) {
  RunSettings.CheckMarks = 0;
  AsGetMenuChoice();
  Menu(Items({"Alpha", "Bravo"}), {kEnterWord});
  EXPECT_EQ(RowWith(waits_[0], "\xB3 Alpha \xB3"), 11);
  ScriptPosition.CurrentStatement = nullptr;
  RunSettings.CheckMarks = 1;
  SelectorFlags.fill(0);
  SelectorFlags[5] = 1;
  EXPECT_EQ(Menu(Items({"Alpha", "Bravo"}), {kEnterWord}), 1);
  EXPECT_EQ(RowWith(waits_[0], "\xB3 Alpha \xB3"), 11);
  EXPECT_EQ(Flags(), std::vector<int>{5});
}

TEST_F(MenuTest, NavigationOverTwentyItems) {
  // 8 inner rows centred: frame at row 7, items on rows 8-15, the box 11 wide from column 34.
  const struct {
    const char* name;
    int initial;
    std::vector<std::uint16_t> keys;
    int first, highlighted;  // at the last wait
  } cases[] = {
      {"Down eight times scrolls by one", 1, std::vector<std::uint16_t>(8, kDownWord), 2, 9},
      {"Down on the page does not scroll", 1, std::vector<std::uint16_t>(7, kDownWord), 1, 8},
      {"Up from the first goes to the last page", 1, {kUpWord}, 13, 20},
      {"Up above the page scrolls back", 1, Join({std::vector<std::uint16_t>(9, kDownWord), std::vector<std::uint16_t>(8, kUpWord)}), 2, 2},
      {"Down from the last goes to the first", 1, {kUpWord, kDownWord}, 1, 1},
      {"Left and Right move as Up and Down", 1, {kRightWord, kRightWord, kLeftWord}, 1, 2},
      {"PgDn keeps the row", 3, {kPgDnWord}, 9, 11},
      {"PgDn stops at the last page", 3, {kPgDnWord, kPgDnWord}, 13, 15},
      {"PgDn on the last page goes to the first", 3, {kPgDnWord, kPgDnWord, kPgDnWord}, 1, 3},
      {"PgUp on the first page goes to the last", 2, {kPgUpWord}, 13, 14},
      {"PgUp goes back a page", 2, {kPgUpWord, kPgUpWord}, 5, 6},
      {"an item past the first page starts its page", 12, {}, 9, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint16_t> keys = c.keys;
    keys.push_back(kEnterWord);
    EXPECT_EQ(Menu(Numbered(20), keys, c.initial), c.highlighted);
    EXPECT_EQ(Page(waits_.back(), 8, 35), std::make_pair(c.first, c.highlighted));
    // The footer shows which way more items are.
    const std::string hint = TextIn(waits_.back(), 16, 38, 4);
    EXPECT_EQ(hint, c.first == 1 ? "  \x19 " : c.first == 13 ? "  \x18 " : " \x19\x18 ");
  }
}

TEST_F(MenuTest, LetterChoosesTheLastItemItBegins) {
  EXPECT_EQ(Menu(Items({"Alpha", "Bravo", "Beta"}), {CharWord('b')}), 3);
  EXPECT_EQ(waits_.size(), 1u);
  EXPECT_EQ(Menu(Items({"Alpha", "Bravo", "Beta"}), {CharWord('Z'), CharWord('A')}), 1);
  // Extended keys whose scan codes are letters choose nothing.
  EXPECT_EQ(Menu(Items({"Alpha", "Bravo"}), {0x4200, kEnterWord}, 2), 2);
}

TEST_F(MenuTest, SeveralChoicesMarkedWithSpace) {
  AsGetMenuChoice();
  MenuOptions.AllowMultiple = true;
  EXPECT_EQ(Menu(Items({"Apple", "Pear", "Plum"}), {kSpaceWord, kDownWord, kDownWord, kSpaceWord, kEnterWord}), 3);
  EXPECT_EQ(Flags(), (std::vector<int>{1, 3}));
  // Text mode: a check mark in the first inner column of each marked row, none on the others.
  const Cells& w = waits_.back();
  EXPECT_EQ(TextIn(w, 11, 36, 8), "\xFB" " Apple ");
  EXPECT_EQ(TextIn(w, 12, 36, 8), "  Pear  ");
  EXPECT_EQ(TextIn(w, 13, 36, 8), "\xFB" " Plum  ");
  EXPECT_EQ(CharIn(waits_[0], 11, 36), ' ');
}

TEST_F(MenuTest, SeveralChoicesInCuaMode) {
  AsGetMenuChoice();
  MenuOptions.AllowMultiple = true;
  RunSettings.CuaDisplayMode = 1;
  Menu(Items({"Apple", "Pear"}), {kDownWord, kSpaceWord, kEnterWord});
  EXPECT_EQ(Flags(), std::vector<int>{2});
  // "[ ] " before each item, the square inside the brackets; the box 14 wide from column 33.
  const Cells& w = waits_.back();
  EXPECT_EQ(TextIn(w, 11, 34, 12), "  [ ] Apple ");
  EXPECT_EQ(TextIn(w, 12, 34, 12), "  [\xFE] Pear  ");
  EXPECT_EQ(CharIn(w, 12, 37), kSquare);
}

TEST_F(MenuTest, NothingMarkedAsksInTheAttentionColours) {
  AsGetMenuChoice();
  MenuOptions.AllowMultiple = true;
  const std::string question = "Did you wish to select none of the listed items?";
  EXPECT_EQ(Menu(Items({"Apple", "Pear"}), {kEnterWord, kLowerNWord, kDownWord, kSpaceWord, kEnterWord}), 2);
  EXPECT_EQ(Flags(), std::vector<int>{2});
  ASSERT_EQ(waits_.size(), 5u);
  const int row = RowWith(waits_[1], question);
  ASSERT_GE(row, 0);
  EXPECT_EQ(AttrIn(waits_[1], row, 40), 0x4F);
  EXPECT_EQ(Screen.PopupAttr, 0x3F00);

  EXPECT_EQ(Menu(Items({"Apple", "Pear"}), {kEnterWord, kYWord}), kMenuNoneChosen);
  EXPECT_TRUE(Flags().empty());
}

TEST_F(MenuTest, NothingMarkedWithAllowIfNone) {
  AsGetMenuChoice();
  MenuOptions.AllowMultiple = true;
  MenuOptions.ConfirmIfNone = false;
  EXPECT_EQ(Menu(Items({"Apple", "Pear"}), {kDownWord, kEnterWord}), 2);
  EXPECT_TRUE(Flags().empty());
  EXPECT_EQ(waits_.size(), 2u);
}

TEST_F(MenuTest, PreselectAllAndF10) {
  AsGetMenuChoice();
  MenuOptions.AllowMultiple = MenuOptions.PreselectAll = true;
  // All set; F10 first clears the shown rows (1-8), then sets them again.
  EXPECT_EQ(Menu(Numbered(10), {kF10Word, kF10Word, kF10Word, kEnterWord}), 1);
  std::vector<int> expected{0, 9, 10};
  for (int i = 11; i < 256; ++i) expected.push_back(i);
  EXPECT_EQ(Flags(), expected);
  EXPECT_EQ(CharIn(waits_[0], 9, 35), kCheck);
  EXPECT_EQ(CharIn(waits_[1], 9, 35), ' ');
  EXPECT_EQ(CharIn(waits_[2], 15, 35), kCheck);
}

TEST_F(MenuTest, F10ActsOnlyWhereMarksShow) {
  AsGetMenuChoice();
  EXPECT_EQ(Menu(Items({"Apple", "Pear"}), {kF10Word, kDownWord, kEnterWord}), 2);
  EXPECT_EQ(Flags(), std::vector<int>{2});
  ScriptPosition.CurrentStatement = nullptr;
  SelectorFlags.fill(0);
  Menu(Items({"Apple", "Pear"}), {kF10Word, kEnterWord});
  EXPECT_TRUE(Flags().empty());
}

TEST_F(MenuTest, EscapeAndCtrlX) {
  AsGetMenuChoice();
  EXPECT_EQ(Menu(Items({"Apple", "Pear"}), {kEscWord, kEnterWord}), 1);
  EXPECT_EQ(RunSettings.Escaped, 0);
  RunSettings.AllowEscape = 1;
  EXPECT_EQ(Menu(Items({"Apple", "Pear"}), {kEscWord}), kMenuEscaped);
  EXPECT_EQ(RunSettings.Escaped, 1);
  EXPECT_EQ(Flags(), std::vector<int>{255});
  // With several choices Esc does not ask whether none was meant.
  MenuOptions.AllowMultiple = true;
  EXPECT_EQ(Menu(Items({"Apple", "Pear"}), {kEscWord}), kMenuEscaped);
  EXPECT_TRUE(Flags().empty());
  MenuOptions.AllowMultiple = false;

  EXPECT_EQ(Menu(Items({"Apple", "Pear"}), {kCtrlXWord, kLowerNWord, kDownWord, kEnterWord}), 2);
  EXPECT_GE(RowWith(waits_[1], "Please confirm that you wish to quit installing."), 0);
  EXPECT_GE(RowWith(waits_[2], "Apple"), 0);
  EXPECT_EQ(ExitCodeOf([&] { Menu(Items({"Apple"}), {kCtrlXWord, kYWord}); }), 0);
}

TEST_F(MenuTest, DescriptionBoxUnderTheMenu) {
  AsGetMenuChoice();
  std::vector<MenuChoiceItem> items = Items({"Alpha", "Bravo", "Beta"});
  items[0].Descriptions = {";First line", ";Second"};
  items[2].Descriptions = {";" + std::string(40, 'w')};
  Menu(items, {kDownWord, kDownWord, kEnterWord});
  // Centred with room for the description box: the menu's frame at row 6, its shadow at row 11,
  // the description box from row 13, 29 wide (the first line padded to 25), centred.
  const Cells& w = waits_[0];
  EXPECT_EQ(CharIn(w, 6, 35), 0xDA);
  EXPECT_EQ(CharIn(w, 13, 25), 0xDA);
  EXPECT_EQ(TextIn(w, 13, 34, 11), "Description");
  EXPECT_EQ(TextIn(w, 14, 25, 29), "\xB3 First line" + std::string(15, ' ') + " \xB3");
  EXPECT_EQ(TextIn(w, 15, 27, 6), "Second");
  EXPECT_EQ(AttrIn(w, 14, 30), 0x3F);
  // An item without a description closes the box.
  EXPECT_EQ(RowWith(waits_[1], "Description"), -1);
  EXPECT_EQ(RowWith(waits_[1], "First line"), -1);
  // The widest line sets the width.
  EXPECT_EQ(TextIn(waits_[2], 14, 18, 44), "\xB3 " + std::string(40, 'w') + " \xB3");
  EXPECT_EQ(WindowStack.Depth, -1);
}

TEST_F(MenuTest, DescriptionBoxCentredUnderAMenuAtAColumn) {
  AsGetMenuChoice();
  std::vector<MenuChoiceItem> items = Items({"Alpha"});
  items[0].Descriptions = {";Text"};
  // The menu 10 wide from column 11 (0-based); the description 29 wide, centred under it.
  Menu(items, {kEnterWord}, 1, 12, 3);
  EXPECT_EQ(CharIn(waits_[0], 2, 11), 0xDA);
  EXPECT_EQ(CharIn(waits_[0], 7, 2), 0xDA);
  // Too near the left edge to centre: the box starts at the menu's column.
  Menu(items, {kEnterWord}, 1, 5, 3);
  EXPECT_EQ(CharIn(waits_[0], 7, 4), 0xDA);
}

TEST_F(MenuTest, HeaderInTheMenuFrame) {
  WindowingState.PendingHeader = "Pick one";
  Menu(Items({"A"}), {kEnterWord});
  EXPECT_GE(RowWith(waits_[0], "Pick one"), 0);
  EXPECT_TRUE(WindowingState.PendingHeader.empty());
}

TEST_F(MenuTest, MonochromeMenuInTheMonoMenuColours) {
  RunSettings.ForceMonochrome = 1;
  Screen.MonoMenuAttr = 0x7000;
  Menu(Items({"Alpha", "Bravo"}), {kEnterWord});
  EXPECT_EQ(AttrIn(waits_[0], 12, 37), 0x70);
  EXPECT_EQ(AttrIn(waits_[0], 11, 37), 0x07);  // the highlight, inverted
}

TEST_F(MenuTest, TestModeAnnouncesTheMenu) {
  CompilerState.TestFlag = true;
  Menu(Items({"Alpha"}), {kEnterWord, kEnterWord});
  EXPECT_GE(RowWith(waits_[0], "Next place drive menu on screen"), 0);
  EXPECT_GE(RowWith(waits_[1], "Alpha"), 0);
}

TEST_F(MenuTest, NoItemsOrTooManyEndTheProgram) {
  EXPECT_EQ(ExitCodeOf([&] { Menu({}, {kYWord}); }), 31);
  EXPECT_GE(RowWith(waits_[0], "Unable to set up window."), 0);
  RunSettings.ExitCode = 7;
  RunSettings.ExitCodeAssigned = 1;
  EXPECT_EQ(ExitCodeOf([&] { Menu(Numbered(256), {kYWord}); }), 7);
  EXPECT_GE(RowWith(waits_[0], "Can't display menu properly."), 0);
}

}  // namespace
}  // namespace meridune

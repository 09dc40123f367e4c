// Menus: a box of items with a highlight bar, one item chosen, or for a GetMenuChoice statement
// that allows it several marked. An item may have description lines, shown in a second box under
// the menu while it is highlighted. A GetMenuChoice menu leaves its result in the SelectorFlags.
#pragma once
#include <string_view>
#include <vector>

#include "meridune/screen/menu_commands.h"

namespace meridune {

inline constexpr int kMenuEscaped = 255;
inline constexpr int kMenuNoneChosen = 0;

// Column first (1-based, -1 centres; so does a row of -1); the options of MenuOptions apply to a
// GetMenuChoice menu only. An item's description lines each have a first character that is not
// shown; its '!' lines are not used. Returns the chosen item (1-based), kMenuEscaped after an
// allowed Esc, or kMenuNoneChosen when the user confirmed that no item is marked. No item, or
// more than 255, ends the program after a warning.
int RunMenu(int column, int row, std::string_view style, const std::vector<MenuChoiceItem>& items, int initial);

}  // namespace meridune

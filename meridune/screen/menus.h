// Menus: a box of items with a highlight bar, one item chosen, or for a GetMenuChoice statement
// that allows it several marked. An item may have description lines, shown in a second box under
// the menu while it is highlighted. A GetMenuChoice menu leaves its result in the SelectorFlags.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// The options of the GetMenuChoice statement whose menu runs; its handler sets them for the one
// menu and puts these start values back afterwards.
struct MenuOptionsRecord {
  bool AllowMultiple = false;
  bool ConfirmIfNone = true;
  bool PreselectAll = false;
};
extern MenuOptionsRecord MenuOptions;

inline constexpr std::size_t kMenuItemLimit = 255;
inline constexpr int kMenuEscaped = 255;
inline constexpr int kMenuNoneChosen = 0;

// Column first (1-based, -1 centres; so does a row of -1). descriptions[k] holds the lines of item
// k + 1, each with a first character that is not shown; it may be shorter than items. Returns the
// chosen item (1-based), kMenuEscaped after an allowed Esc, or kMenuNoneChosen when the user
// confirmed that no item is marked. No item, or more than 255, ends the program after a warning.
int RunMenu(int column, int row, std::string_view style, const std::vector<std::string>& items,
            const std::vector<std::vector<std::string>>& descriptions, int initial);

}  // namespace meridune

// GetMenuChoice: the script command that shows its block's lines as a menu and sets the
// SelectorFlags of the InCase cases that follow; and the menu options it hands to the menu.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

inline constexpr std::size_t kMenuHeaderLimit = 80;

// What the options of one GetMenuChoice statement set; put back to the start values (the colour
// excepted) once the menu is over.
struct MenuOptionsRecord {
  bool AllowMultiple = false;
  bool ConfirmIfNone = true;
  bool PreselectAll = false;
  bool SpecialKeys = false;
  std::string Header;           // at most kMenuHeaderLimit characters
  std::string Colour = "none";  // kept for later menus until another phrase is given
};

extern MenuOptionsRecord MenuOptions;

// One menu line of the block with the ';' lines that describe it and the '!' lines stored with it.
struct MenuChoiceItem {
  std::string Text;
  std::vector<std::string> Descriptions;  // at most 4, each with its ';'
  std::vector<std::string> Notes;         // at most 16, each with its '!'; not shown
};

inline constexpr std::size_t kMenuItemLimit = 255;
inline constexpr std::size_t kMenuDescriptionLimit = 4;
inline constexpr std::size_t kMenuNoteLimit = 16;

// The menu GetMenuChoice runs (column first; -1 centres) with the highlighted item (1-based): it
// sets the SelectorFlags and returns the item chosen. RunMenu; tests put a recording one here.
using MenuRunner = int (*)(int column, int row, std::string_view style, const std::vector<MenuChoiceItem>& items,
                           int highlighted);
extern MenuRunner RunMenuOf;

void HandleGetMenuChoice();

}  // namespace meridune

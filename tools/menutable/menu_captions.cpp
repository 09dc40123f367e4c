/*
 * Finds a caption by scanning the table in order; the first equal row wins.
 */
#include "tools/menutable/menu_captions.h"

namespace menutable {

int LookupMenuDirectoryKey(std::string_view caption, std::string& key) {
  key.clear();
  for (size_t row = 0; row < MenuCaptionTable.size(); ++row) {
    const MenuCaption& entry = MenuCaptionTable[row];
    // Tested before the comparison, so an empty caption never matches.
    if (entry.caption.empty()) break;
    if (entry.caption == caption) {
      key = entry.key;
      return static_cast<int>(row);
    }
  }
  return -1;
}

}  // namespace menutable

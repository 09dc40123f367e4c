/*
 * Cuts a text at a separator into trimmed, non-empty items.
 */
#include "platform/dos/list_text.h"

namespace pc::dos {

std::vector<std::string> SplitList(std::string_view text, char separator) {
  std::vector<std::string> items;
  size_t pos = 0;
  // The end itself is a valid start: in "A; B;" the last round begins at 5, finds an empty item
  // and moves pos to 6, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find(separator, pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = text.substr(pos, end - pos);
    pos = end + 1;
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (!item.empty()) items.emplace_back(item);
  }
  return items;
}

}  // namespace pc::dos

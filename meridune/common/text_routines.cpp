/*
 * Edits and searches strings and lists of lines without shared state; a position past the end is
 * clamped or ignored here, because std::string would throw on it.
 */
#include "meridune/common/text_routines.h"

#include <algorithm>

#include "meridune/common/script_text.h"

namespace meridune {

void StripQuotes(std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
}

void DeleteChars(std::string& text, std::size_t position, std::size_t count) {
  if (position < text.size()) text.erase(position, count);
}

void InsertString(std::string& text, std::string_view insert, std::size_t position) {
  text.insert(std::min(position, text.size()), insert);
}

std::size_t FindTextNoCase(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return std::string_view::npos;
  for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at)
    if (EqualsNoCase(text.substr(at, pattern.size()), pattern)) return at;
  return std::string_view::npos;
}

int IndexOfChar(char character, std::string_view set) {
  std::size_t at = set.find(character);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int FindAnyChar(std::string_view text, std::string_view set) {
  if (text.empty()) return 0;
  for (char c : text) {
    // The order of text decides, not that of set: "a?*" against "*?" returns 1, the place of '?'
    // in set, although '*' stands first there.
    int index = IndexOfChar(c, set);
    if (index >= 0) return index;
  }
  return -1;
}

bool IsBlankText(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlank); }

void CollapseBlankLines(std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool blank = IsBlankText(lines[i]);
    // A blank line is dropped when another follows, so the last of a run survives with its own
    // white space. The look ahead is sound because only lines already passed have been moved from.
    if (blank && i + 1 < lines.size() && IsBlankText(lines[i + 1])) continue;
    kept.push_back(std::move(lines[i]));
  }
  lines = std::move(kept);
}

}  // namespace meridune

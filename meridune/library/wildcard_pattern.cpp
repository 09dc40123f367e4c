/*
 * Tests member names against one pattern held in a shared record, comparing the part before the
 * first dot and the part from the dot on separately. SetWildcardPattern has to run first, because
 * MatchWildcardPattern only reads the record it fills.
 */
#include "meridune/library/wildcard_pattern.h"

#include <algorithm>

#include "meridune/script/country_case.h"

namespace meridune {

WildcardPatternRecord WildcardPattern;

namespace {

// A '*' accepts the rest at once, so pattern characters after it are ignored: "A*B" matches "AC".
bool PartMatches(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  for (; p < pattern.size() && p < text.size(); ++p) {
    if (pattern[p] == '*') return true;
    if (pattern[p] != '?' && pattern[p] != text[p]) return false;
  }
  if (p == pattern.size()) return p == text.size();
  // The text ended first: only '?'s may remain, perhaps closed by a '*'.
  for (; p < pattern.size(); ++p) {
    if (pattern[p] == '*') return true;
    if (pattern[p] != '?') return false;
  }
  return true;
}

}  // namespace

void SetWildcardPattern(std::string_view text) {
  std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) {
    WildcardPattern.Name = std::string(text.substr(0, 8));
    WildcardPattern.Extension = ".";
  } else {
    WildcardPattern.Name = std::string(text.substr(0, std::min<std::size_t>(dot, 8)));
    WildcardPattern.Extension = std::string(text.substr(dot, 4));
  }
  UpperCaseString(WildcardPattern.Name);
  UpperCaseString(WildcardPattern.Extension);
}

int MatchWildcardPattern(std::string_view memberName) {
  std::size_t dot = memberName.find('.');
  std::string_view base = memberName.substr(0, dot);
  // The lone "." lets "*.*" match a name without a dot: '.' meets '.', and the '*' left over
  // accepts the empty rest.
  std::string_view extension = dot == std::string_view::npos ? std::string_view(".") : memberName.substr(dot);
  return PartMatches(WildcardPattern.Name, base) && PartMatches(WildcardPattern.Extension, extension) ? 1 : 0;
}

}  // namespace meridune

// The library's 8.3 wildcard patterns: a name part of up to 8 characters and an extension part of
// up to 4 with its dot, both upper case; '?' matches one character, '*' all the rest of a part.
#pragma once
#include <string>
#include <string_view>

namespace meridune {

struct WildcardPatternRecord {
  std::string Name;
  std::string Extension;  // from the dot on; "." for a pattern without one
};
extern WildcardPatternRecord WildcardPattern;

void SetWildcardPattern(std::string_view text);
// 1 when the member name matches the pattern last set, else 0.
int MatchWildcardPattern(std::string_view memberName);

}  // namespace meridune

// Letters as DOS and its C runtime treat them in the default code page: only 'a' to 'z' change
// case; the bytes above 7Fh stay as they are.
#pragma once
#include <string>
#include <string_view>

namespace pc::dos {

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

constexpr bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// A blank between words: a space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace pc::dos

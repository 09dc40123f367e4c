// Small text tests shared by the compiler and the interpreter: the engine's blanks and script
// words, which are compared without regard to case.
#pragma once
#include <cstddef>
#include <string_view>

namespace meridune {

// The engine's white space: blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

constexpr std::size_t SkipBlanks(std::string_view text, std::size_t p) {
  while (p < text.size() && IsBlank(text[p])) ++p;
  return p;
}

constexpr std::size_t SkipWord(std::string_view text, std::size_t p) {
  while (p < text.size() && !IsBlank(text[p])) ++p;
  return p;
}

}  // namespace meridune

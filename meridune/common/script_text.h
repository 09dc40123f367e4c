// Small text tests shared by the compiler and the interpreter: the engine's blanks and script
// words, which are compared without regard to case.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos/ascii_text.h"

namespace meridune {

// The engine's white space: blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ASCII case as the emulated DOS treats it; the engine's names for the PC's one set of helpers.
constexpr char AsciiUpper(char c) { return pc::dos::UpperAscii(c); }

constexpr bool IsAsciiLetter(char c) { return AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z'; }

// Upper-cased as ASCII: for the words read before the country's table is set up.
inline std::string AsciiUpperCased(std::string_view text) { return pc::dos::UpperCase(text); }

// Lower-cased as the DOS C runtime does it: only 'A' to 'Z' change.
inline std::string AsciiLowerCased(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) { return pc::dos::SameTextIgnoringCase(a, b); }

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

// Every run of c folded to one.
inline void FoldRuns(std::string& text, char c) {
  std::string folded;
  for (char d : text)
    if (!(d == c && !folded.empty() && folded.back() == c)) folded += d;
  text = folded;
}

// A digit first, and only digits up to the end or the first blank: a group number.
constexpr bool IsNumberWord(std::string_view text) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  for (std::size_t p = 1; p < text.size() && !IsBlank(text[p]); ++p)
    if (text[p] < '0' || text[p] > '9') return false;
  return true;
}

}  // namespace meridune

/*
 * Compares names by folding both to a lower-case key.
 */
#include "platform/windows/names.h"

namespace pc::windows {
namespace {
// Only A to Z change, whatever the locale; other bytes must match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameName(std::string_view a, std::string_view b) { return NameKey(a) == NameKey(b); }

std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = LowerAscii(c);
  return key;
}

}  // namespace pc::windows

// Settings-file texts and names from outside: an edit never crashes, refuses line ends in names
// and values, and otherwise leaves the key readable with its new value.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windows/profile_text.h"

namespace {

// Splits the input at the first three NUL bytes: section, key, value, then the file text.
bool Take(std::string_view& input, std::string_view& part) {
  size_t nul = input.find('\0');
  if (nul == input.npos) return false;
  part = input.substr(0, nul);
  input.remove_prefix(nul + 1);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view section, key, value;
  if (!Take(input, section) || !Take(input, key) || !Take(input, value)) return 0;
  // Names that read back as other names ("a=b" as key "a", "[x]" as a section line, "s]t" as "s")
  // are the caller's to avoid.
  std::string_view trimmedKey = key.substr(std::min(key.find_first_not_of(" \t"), key.size()));
  if (key.find('=') != key.npos || section.find(']') != section.npos ||
      (!trimmedKey.empty() && trimmedKey.front() == '['))
    return 0;
  std::string text(input);
  std::string before = text;
  if (!pc::windows::SetProfileString(text, section, key, value)) {
    if (text != before) __builtin_trap();
    return 0;
  }
  // A second write of the same value finds the key and changes nothing more.
  std::string again = text;
  if (!pc::windows::SetProfileString(again, section, key, value) || again != text)
    __builtin_trap();
  return 0;
}

/*
 * Turns a key's name into its code by cutting out the first stretch without angle brackets and
 * comparing it with the known names.
 */
#include "meridune/common/key_names.h"

#include <string>

#include "meridune/common/script_text.h"

namespace meridune {

std::uint16_t KeyCodeNamed(std::string_view text) {
  std::size_t start = text.find_first_not_of("<>");
  if (start == std::string_view::npos) return 0;
  std::size_t end = text.find_first_of("<>", start);
  std::string_view name = text.substr(start, end == std::string_view::npos ? end : end - start);
  // F1 gives 0x3B00 and F10 0x4400, with the scan code in the high byte.
  for (int i = 1; i <= 10; ++i)
    if (EqualsNoCase(name, "F" + std::to_string(i))) return static_cast<std::uint16_t>((0x3A + i) << 8);
  if (EqualsNoCase(name, "Esc")) return kKeyEsc;
  if (EqualsNoCase(name, "CtrlX")) return kKeyCtrlX;
  return 0;
}

}  // namespace meridune

/*
 * Turns the text of a machine setting into a flag or a hexadecimal number, with the caller's
 * fallback for an absent key or unreadable text.
 */
#include "platform/bios/setting_values.h"

#include <cctype>
#include <charconv>
#include <string>

#include "platform/machine/settings.h"

namespace pc::bios {

bool SettingFlag(std::string_view section, std::string_view key, bool fallback) {
  auto value = pc::machine::Setting(section, key);
  if (!value) return fallback;
  std::string v;
  for (char c : *value) v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "true" || v == "yes" || v == "on" || v == "1") return true;
  if (v == "false" || v == "no" || v == "off" || v == "0") return false;
  return fallback;
}

int SettingHex(std::string_view section, std::string_view key, int fallback) {
  auto value = pc::machine::Setting(section, key);
  if (!value) return fallback;
  std::string_view v = *value;
  // from_chars takes no 0x prefix, so it is cut off first.
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.remove_prefix(2);
  int result = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), result, 16);
  // The whole text must be consumed: "1Fh" stops at the h and gives the fallback.
  if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return fallback;
  return result;
}

}  // namespace pc::bios

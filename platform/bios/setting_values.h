// Reading the machine's settings as the BIOS needs them: flags, hex bytes, numbers.
#pragma once
#include <string_view>

namespace pc::bios {

// true, yes, on, 1 / false, no, off, 0 (any case); anything else or no setting gives fallback.
bool SettingFlag(std::string_view section, std::string_view key, bool fallback);
// A hexadecimal setting ("1F", "0x1F"); fallback when absent or not a number.
int SettingHex(std::string_view section, std::string_view key, int fallback);

}  // namespace pc::bios

// Raw machine settings by section and key, as the machine file gives them ([hardware], [dos] ...).
// Detection and the BIOS read facts through here; tests override single values.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pc::machine {

std::optional<std::string> Setting(std::string_view section, std::string_view key);
void OverrideSetting(std::string_view section, std::string_view key, std::string_view value);
void ClearSettings();

}  // namespace pc::machine

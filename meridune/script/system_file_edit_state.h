// The part of the system-file edit state that the compiler fills: which boot files the script's
// Modify blocks edit.
#pragma once
#include <cstdint>

namespace meridune {

inline constexpr std::uint16_t PlannedAutoexecBat = 0x0001;
inline constexpr std::uint16_t PlannedConfigSys = 0x0002;
inline constexpr std::uint16_t PlannedStartupCmd = 0x0004;

struct SystemFileEditStateRecord {
  std::uint16_t PlannedBootFiles = 0;
};

extern SystemFileEditStateRecord SystemFileEditState;

}  // namespace meridune

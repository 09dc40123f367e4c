// The part of the system-file edit state that the compiler fills: which boot files the script's
// Modify blocks edit.
#pragma once
#include <cstdint>

namespace meridune {

inline constexpr std::uint16_t PlannedAutoexecBat = 0x0001;
inline constexpr std::uint16_t PlannedConfigSys = 0x0002;
inline constexpr std::uint16_t PlannedStartupCmd = 0x0004;

// ModifiedFiles bits: changed by a block while the decision was "modify", and backed up this run.
inline constexpr std::uint8_t AutoexecBatModified = 0x01;
inline constexpr std::uint8_t ConfigSysModified = 0x02;
inline constexpr std::uint8_t StartupCmdModified = 0x04;
inline constexpr std::uint8_t WinIniModified = 0x08;

struct SystemFileEditStateRecord {
  std::uint16_t PlannedBootFiles = 0;
  std::uint8_t ModifiedFiles = 0;
  std::uint8_t TextFileModified = 0;  // some other text file was changed
};

extern SystemFileEditStateRecord SystemFileEditState;

}  // namespace meridune

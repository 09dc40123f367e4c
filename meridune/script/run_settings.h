// The run's global switches, read by every part of the engine. Start-up fills them from the
// command line; the script changes a few of them through its system variables.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace meridune {

struct RunSettingsRecord {
  std::uint16_t DebugFlags = 0;  // 0x0002: statement log
  std::uint8_t QueueFromCommandLine = 0;
  char InstallationDrive = 0;  // letter, or 0 for none
  char InstallFromDrive = 0;
  std::uint8_t ExitCode = 31;  // used by fatal stops once ExitCodeAssigned is set
  std::uint8_t ExitCodeAssigned = 0;
};

extern RunSettingsRecord RunSettings;

// The values of [COMMANDLINE0] to [COMMANDLINE9]; each holds at most 254 characters.
inline constexpr std::size_t CommandLineSlotLimit = 254;
extern std::array<std::string, 10> CommandLineSlots;

// The exit code of a fatal stop whose own code is fixedCode: the script's assigned code replaces it.
inline int ScriptExitCode(int fixedCode) {
  return RunSettings.ExitCodeAssigned ? RunSettings.ExitCode : fixedCode;
}

}  // namespace meridune

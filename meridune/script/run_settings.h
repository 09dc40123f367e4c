// The run's global switches, read by every part of the engine. Start-up fills them from the
// command line; the script changes a few of them through its system variables.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace meridune {

// DebugFlags bits.
inline constexpr std::uint16_t kTraceStartUp = 0x0001;     // -DG1
inline constexpr std::uint16_t kStatementLog = 0x0002;     // -DG2<file>
inline constexpr std::uint16_t kFreeMemoryLine = 0x0004;   // -DG3
// InfoRequests bits.
inline constexpr std::uint16_t kUsageRequested = 0x0001;
inline constexpr std::uint16_t kVersionRequested = 0x0002;
inline constexpr std::uint16_t kContainerPathGiven = 0x0004;  // -DP
inline constexpr std::uint16_t kLanguageModuleNamed = 0x0008;  // SPEAK

// The longest text each fixed field of the original record could hold.
inline constexpr std::size_t kPathFieldLimit = 79;
inline constexpr std::size_t kContainerPathLimit = 159;

struct RunSettingsRecord {
  std::uint16_t DebugFlags = 0;
  std::string StatementLogName;  // at most kPathFieldLimit characters
  std::uint16_t InfoRequests = 0;
  std::uint8_t ForceMonochrome = 0;
  std::uint8_t ScriptVideoLocked = 0;
  std::uint8_t DirectVideo = 1;
  std::uint8_t DiagnosticRun = 0;
  std::uint8_t QueueFromCommandLine = 0;
  std::string ContainerPath;  // a DOS path
  std::string LibraryPath;
  std::uint16_t LibraryNamed = 0;
  std::string ScriptFileName;
  std::string LanguageModuleName;
  std::uint8_t InstallationDriveForced = 0;
  char InstallationDrive = 0;  // letter, or 0 for none
  char InstallFromDrive = 0;
  std::uint8_t ExitCode = 31;  // used by fatal stops once ExitCodeAssigned is set
  std::uint8_t ExitCodeAssigned = 0;
  std::uint8_t AllowExit = 1;    // Ctrl-X in a box asks whether to quit
  std::uint8_t AllowEscape = 0;  // Esc may leave a box, and then sets Escaped
  std::uint8_t Escaped = 0;      // read and cleared by the condition ESCAPED
  // The switches of the script's on/off commands.
  std::uint8_t LoggingOn = 0;       // Logging: the installation log is written
  std::uint8_t TraceOn = 0;         // SetTraceMode: the statement trace window
  std::uint8_t BetaTestMode = 0;    // SetBetaTestMode: the critical-error box shows DOS's codes
  std::uint8_t CuaDisplayMode = 0;  // SetDisplayModeTo CUA (0: Text)
  std::uint8_t CheckMarks = 1;      // SetCheckMarks: a single-choice menu marks its highlighted item
  std::uint8_t SoundOn = 1;         // SetSound: Beep sounds; kept per script level
  std::string InstallationLogName;  // SetLogFileTo; at most kLogFileNameLimit characters
  // Stored for scripts that set them; nothing in the engine depends on them.
  std::uint8_t CreateDirectorySignal = 1;  // SetCreateDirectorySignal
  std::uint8_t DirectoryInquiry = 1;       // DirectoryInquiry; kept per script level
};

// The field that holds the installation log's name keeps this many characters.
inline constexpr std::size_t kLogFileNameLimit = 95;

extern RunSettingsRecord RunSettings;

// The values of [COMMANDLINE0] to [COMMANDLINE9]; each holds at most 254 characters.
inline constexpr std::size_t CommandLineSlotLimit = 254;
extern std::array<std::string, 10> CommandLineSlots;

// The exit code of a fatal stop whose own code is fixedCode: the script's assigned code replaces it.
inline int ScriptExitCode(int fixedCode) {
  return RunSettings.ExitCodeAssigned ? RunSettings.ExitCode : fixedCode;
}

}  // namespace meridune

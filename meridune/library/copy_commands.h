// GetQuedFiles: the script command that installs the queued files, and the display options it
// hands to the executor.
#pragma once
#include <cstdint>

namespace meridune {

// CopyDisplayOptions bits, read by the queued-file executor.
inline constexpr std::uint8_t kNoThermometer = 0x01;
inline constexpr std::uint8_t kNoInterruption = 0x02;
inline constexpr std::uint8_t kOnePerLine = 0x04;
inline constexpr std::uint8_t kCopyQuietly = 0x08;
inline constexpr std::uint8_t kShowJustOne = 0x10;
inline constexpr std::uint8_t kBackUp = 0x80;
extern std::uint8_t CopyDisplayOptions;

// Installs the queued files and clears CopyDisplayOptions.
using QueuedFilesRunner = void (*)();
extern QueuedFilesRunner RunQueuedFilesOf;

void HandleGetQuedFiles();
// OpenCopyWindow [colour phrase]: the copy window in the phrase's colours, or in 07h.
void HandleOpenCopyWindow();

}  // namespace meridune

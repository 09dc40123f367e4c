// Questions about single drives, asked at every call: CD-ROM, Bernoulli and RAM drive tests,
// free and total space, the volume label, the find wrappers, the current drive.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace meridune {

// The drive is the first character of the text, in either case; anything else is no drive.
int IsCdromDrive(std::string_view drive);
int IsBernoulliDrive(std::string_view drive);
int IsRamDrive(std::string_view drive);
int IsNetworkPresent();

// Drive number 1 = A:; 0 for an invalid drive.
std::int32_t GetDriveFreeSpace(std::uint8_t driveNumber);
std::int32_t GetDriveTotalSpace(std::uint8_t driveNumber);
// The 36h answer, or nothing when DOS could not give one (invalid drive, a failed critical error).
std::optional<pc::dos::DiskFreeSpace> QueryDriveSpace(std::uint8_t driveNumber);

// text's first character names the drive; it becomes the label in upper case (a dot after the
// eighth character when longer, as find-first packs it) and 0 is returned, or it is emptied.
int GetVolumeLabel(std::string& text);

// 0 when an entry was found.
int FindFirstEntry(std::string_view pattern, std::uint8_t attributes, pc::dos::FindData& block);
int FindNextEntry(pc::dos::FindData& block);
// DOS's carry: 1 when nothing was found.
int FindFirstKeepDta(std::string_view pattern, std::uint8_t attributes, pc::dos::FindData& block);
int FindNextKeepDta(pc::dos::FindData& block);

char GetCurrentDriveLetter();

}  // namespace meridune

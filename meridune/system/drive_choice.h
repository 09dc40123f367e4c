// The choice of the installation drive (a menu of the drives the options allow) and of the
// installation directory (a path the user types, checked against the same rules). Both set the
// installation drive and [InstallationDirectory].
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace meridune {

// The option words of DetermineInstallationDrive and DetermineInstallationDirectory.
inline constexpr std::uint16_t kAllowNetwork = 0x0001, kAllowRam = 0x0002, kBernoulliAsFixed = 0x0004,
                               kConfirmRam = 0x0008, kDisallowNetwork = 0x0010, kNoGray = 0x0020,
                               kRequireFixed = 0x0040, kRequireNetwork = 0x0080, kRequireRam = 0x0100,
                               kShowAdequateDrives = 0x0200, kShowDrivesWithSpace = 0x0400,
                               kNoCreate = 0x0800, kNoRightsCheck = 0x1000, kAllowCdrom = 0x2000,
                               kDisallowInstallFromDrive = 0x4000, kAllowSingleSelection = 0x8000;

// Collected for one choice and cleared when it ends.
extern std::uint16_t DriveChoiceOptions;

// The network drive whose question the user answered yes, for the run: a directory on it is not
// asked about again. 0 while none was.
extern char NetworkDriveAccepted;

inline constexpr std::size_t kDriveItemLimit = 75;
inline constexpr int kChosenDirectoryLimit = 63;

// 1 when word is one of the option words (the whole word, any case); its bit is then set.
int ParseDriveOptions(std::string_view word);

// required: bytes the installation needs, 0 for none. Column first, as RunMenu takes it; -1
// centres. Ends the run when no drive qualifies.
void ChooseInstallationDrive(std::int32_t required, int column, int row);

// The menu of drives; false when Esc left it (nothing chosen), else the installation drive and
// [InstallationDirectory] are the chosen drive's.
bool RunDriveMenu(std::int32_t required, int column, int row);

// directory: the proposal (upper-cased) on entry, the accepted path on return; asked until a path
// passes. Esc (SetAllowEscape on) leaves the directory and the installation drive as they were.
void ChooseInstallationDirectory(std::string& directory, std::int32_t required, int column, int row);

}  // namespace meridune

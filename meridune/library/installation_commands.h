// DetermineInstallationDrive and DetermineInstallationDirectory: the front ends that read the
// statement's words and hand them to the installation drive and directory choice.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

// The directory field of the choice holds this many characters.
inline constexpr std::size_t kProposedDirectoryLimit = 63;

// The choice itself; tests put recording ones here.
struct InstallationChoiceRecord {
  // 1 when the word is one of the choice's option words (its bit is then set).
  int (*ParseDriveOptionsOf)(std::string_view word);
  void (*ChooseDriveOf)(std::int32_t requiredBytes, int column, int row);
  // directory holds the proposal on entry and the chosen path on return.
  void (*ChooseDirectoryOf)(std::string& directory, std::int32_t requiredBytes, int column, int row);
};
extern InstallationChoiceRecord InstallationChoice;

// The proposal when the statement names none: the library's default directory below a bare root
// [InstallationDirectory], else [InstallationDirectory].
std::string DefaultProposal();

void HandleDetermineInstallationDrive();
void HandleDetermineInstallationDirectory();

}  // namespace meridune

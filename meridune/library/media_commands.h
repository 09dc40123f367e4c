// The script commands about distribution disks: SetCurrentMediaTo declares the volume in the
// drive, VerifyCorrectMedia checks a disk by its label or a file, InstallSeries switches to the
// next library of a series.
#pragma once
#include <string>
#include <vector>

namespace meridune {

void HandleSetCurrentMediaTo();
void HandleVerifyCorrectMedia();
void HandleInstallSeries();

// The drive-letter question of the disk prompts: the lines and a one-character input field that
// starts with the current drive; the letter typed (upper-cased), or Esc (27).
extern char (*AskMediaDriveLetterOf)(const std::vector<std::string>& lines, char current);

}  // namespace meridune

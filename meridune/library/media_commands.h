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

// The drive-letter question of the disk prompts: the lines in a centred box and one key, a letter
// (upper-cased) or Esc (27). Ctrl-X offers to quit.
extern char (*AskMediaDriveLetter)(const std::vector<std::string>& lines);

}  // namespace meridune

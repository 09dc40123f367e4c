// The copy of plain files (not library members): the copy window, one file with its read-only
// question, and the lines of a CopyFiles block.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// The user chooses the installation drive and [InstallationDirectory] when a CopyFiles block has
// no target, with no space requirement (ChooseInstallationDrive and ChooseInstallationDirectory);
// tests put recording ones here.
extern void (*ChooseInstallationDriveOf)();
extern void (*ChooseInstallationDirectoryOf)();

// A box at row 14, centred, 69 columns wide and seven rows high, in the colour phrase's attribute
// (07h for a phrase that begins with "none").
void ShowCopyWindow(std::string phrase);
void CloseCopyWindow();

// Copies source into targetDirectory (which ends with '\') under targetName, or under the
// source's own name when targetName is empty, with the source's date, time and attributes. Every
// failure is a warning after which the copy is given up; no partly written target is left. True
// when the copy was made.
bool CopyPlainFile(std::string_view source, std::string_view targetDirectory, std::string_view targetName);

// A CopyFiles block: each line is a pattern in sourceDirectory, optionally followed by "as" and
// a target name; every match is copied into targetDirectory, which is created when missing.
void CopyFileList(std::string sourceDirectory, std::string targetDirectory, const std::vector<std::string>& lines);

}  // namespace meridune

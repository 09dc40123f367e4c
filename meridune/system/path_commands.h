// The script commands that hand a path to the file and directory primitives: ChangeDirectoryTo,
// CreateDirectoryIfNecessary, CreateFile, RenameFile and SetFileAttrTo.
#pragma once
#include <string>
#include <string_view>

namespace meridune {

// The new name of RenameFile old TO new: in the old file's directory (or on its drive) unless it
// names a drive or directory of its own.
std::string RenameTarget(std::string_view oldName, std::string_view newName);

void HandleChangeDirectoryTo();
void HandleCreateDirectoryIfNecessary();
void HandleCreateFile();
void HandleRenameFile();
void HandleSetFileAttrTo();

}  // namespace meridune

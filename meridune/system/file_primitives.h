// Creating an empty file, renaming with a check and taking a file's size: the single-file
// services that several commands and value functions share.
#pragma once
#include <cstdint>
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {


// Makes the file's directories, then the file, empty (an existing one is emptied, a read-only one
// made writable first). Script error 59 when it cannot be created.
void CreateEmptyFile(std::string_view path);

// Renames when the old file exists and the new name is a well-formed full path; otherwise the
// user is warned (message 172) and asked whether to go on.
void RenameFileChecked(std::string_view oldPath, std::string_view newPath);

// The size in bytes. A missing file is first a warning (message 171); one that cannot be opened
// is script error 171.
std::int32_t GetFileSize(std::string_view path);

}  // namespace meridune

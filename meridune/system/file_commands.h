// The file-operation commands: the CopyFiles and DeleteFiles blocks, DeleteDirectory, the
// AppendFile block and BrowseFile.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meridune/script/script_error_numbers.h"

namespace meridune {


// The data lines between the current statement and its closer, as written; a line without text
// is empty. The closer is the current statement afterwards.
std::vector<std::optional<std::string>> TakeBlockLines(std::uint16_t closer);

void HandleCopyFiles();
void HandleDeleteDirectory();
void HandleDeleteFiles();
void HandleAppendFile();
void HandleBrowseFile();

}  // namespace meridune

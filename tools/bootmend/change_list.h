// The change list both modes write (C:\CONFIG.CHG, C:\autoexec.chg): one entry per change, in
// the order the changes are made, each entry its lines followed by two empty lines. Every
// recorded line ends with a line end, supplied when the line had none.
#pragma once
#include <string_view>

#include "tools/bootmend/boot_output.h"

namespace bootmend {

// Exit codes when an entry cannot be written.
constexpr int kChangedLineFailure = 2;
constexpr int kDeletedOrAddedLineFailure = 255;

// "Changed Line From: <textSave>" / "To:" + 16 blanks + "<text>".
void ChangedLine(BootWriter& writer, std::string_view textSave, std::string_view text);
// "Deleted Line: <textSave>".
void DeletedLine(BootWriter& writer, std::string_view textSave);
// "Added Line: <text>".
void AddedLine(BootWriter& writer, std::string_view text);

}  // namespace bootmend

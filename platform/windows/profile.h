// WritePrivateProfileString: one setting written into a settings file on a DOS drive.
#pragma once
#include <string_view>

namespace pc::windows {

// Reads the file afresh, changes the one line as SetProfileString does and writes the file back
// before returning, so direct file writes before and after a call are never lost or stale. A
// missing file is created. Returns false when the text is refused or the file cannot be read or
// written; a write that fails midway puts the old text back.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view path);

}  // namespace pc::windows

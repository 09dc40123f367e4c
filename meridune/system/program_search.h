// Finding the file of a program as DOS finds it (as given, .COM before .EXE, along PATH), and the
// directory for a swap file.
#pragma once
#include <string>
#include <string_view>

namespace meridune {

// The longest program path DOS takes: 78 characters and the string end.
inline constexpr std::size_t kProgramPathLimit = 78;

// 1 when DOS find-first (read-only, hidden, system and archive files; no directories, no volume
// label) finds the file.
bool PathMatchesFile(std::string_view path);

// Appends .COM and tests, then .EXE; true with the extension in place when one is there, false
// with the path as it was.
bool AddComOrExe(std::string& path);

// The program file for path (empty: COMSPEC's). A path with a drive or directory is never searched
// along PATH. Only .COM, .EXE and .BAT files are programs; a name with wildcards is none. True
// with the file's full name in path.
bool FindProgram(std::string& path);

// A batch file runs through the command processor.
bool IsBatchFile(std::string_view path);

// TMP (else TEMP) as a directory for the swap file, ending in a backslash; empty (the current
// directory) when neither is set or the value names no usable directory. (The swap decision
// drops a directory too long to take a swap file's name.)
std::string GetTempDirectory();

}  // namespace meridune

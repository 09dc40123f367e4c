// The line tests that the edit operations and the text-file examination share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

inline constexpr std::size_t WordListLimit = 100;

// The text split at every '(', ',' and ')' (empty pieces between them dropped), each piece
// trimmed, one pair of enclosing double quotes removed, upper-cased; at most 100 words.
std::vector<std::string> SplitWordList(std::string_view text);

// A PATH line: blanks collapsed, upper-cased and a leading '@' dropped, it begins with "PATH ",
// "PATH=", "PATH =", "SET PATH=" with no further '=', or (in CONFIG.SYS) "SET PATH =".
bool IsPathLine(std::string line, bool configSys);
bool IsBuffersLine(std::string line);  // "BUFFERS=" or "BUFFERS ="
bool IsFilesLine(std::string line);    // "FILES=" or "FILES ="

// Every run of semicolons folded to one.
void CollapseSemicolons(std::string& text);

}  // namespace meridune

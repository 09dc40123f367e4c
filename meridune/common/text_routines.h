// Text routines shared across the engine's boxes and commands. Texts are std::string, so the old
// fixed copy limits do not apply; a position past the end is taken as the end.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// Removes the quotes when the text begins and ends with a double quote.
void StripQuotes(std::string& text);
void DeleteChars(std::string& text, std::size_t position, std::size_t count);
void InsertString(std::string& text, std::string_view insert, std::size_t position);
// The offset of the first match compared without regard to case, or npos.
std::size_t FindTextNoCase(std::string_view text, std::string_view pattern);
// Index of character in set, -1 when absent.
int IndexOfChar(char character, std::string_view set);
// For the first character of text that is in set, its index in set; -1 when none is; 0 for an
// empty text.
int FindAnyChar(std::string_view text, std::string_view set);
// True when every character is white space (an empty text included).
bool IsBlankText(std::string_view text);
// Runs of blank lines shrink to one.
void CollapseBlankLines(std::vector<std::string>& lines);

}  // namespace meridune

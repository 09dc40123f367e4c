// Small text tests on boot-file lines. Lines keep their LF line end as read (the stream turns
// CR LF into LF); the tests run on the upper-cased text without it.
#pragma once
#include <string>
#include <string_view>

#include "platform/dos/ascii_text.h"

namespace bootmend {

// The line without its line end.
std::string_view WithoutLineEnd(std::string_view line);
// The line with a line end, supplied when it had none.
std::string WithLineEnd(std::string_view line);
bool HasLineEnd(std::string_view line);

// The test text of a line: without its line end, upper-cased.
std::string TestText(std::string_view line);

using pc::dos::IsBlank;
std::string_view TrimLeading(std::string_view text);
std::string_view Trim(std::string_view text);

bool Contains(std::string_view text, std::string_view word);
// True when text, after its leading blanks, starts with word.
bool BeginsWith(std::string_view text, std::string_view word);
// BeginsWith, and the word ends there: a blank, '=', ';' or the end of the line follows it, so
// PATHFINDER.EXE does not begin with the word PATH.
bool BeginsWithWord(std::string_view text, std::string_view word);

}  // namespace bootmend

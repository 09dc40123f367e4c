// BrowseFile: a text file shown in a scrolling box, its long lines broken at blanks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

inline constexpr std::size_t BrowseFileLimit = 65513;
inline constexpr std::size_t BrowseLineLimit = 2000;

// The display lines of the bytes: a carriage return or NUL ends a line (a line feed right after a
// carriage return is passed over). A line longer than width breaks at the last blank of positions
// width + 1 down to width - 14 (1-based), which is dropped, else before position width - 15.
// At most 2000 lines; truncated is set when there were more.
std::vector<std::string> BreakDisplayLines(std::string_view bytes, std::size_t width, bool& truncated);

}  // namespace meridune

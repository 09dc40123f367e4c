// The AppendFile block: lines added to the end of a text file, byte for byte.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

inline constexpr std::size_t AppendFileLimit = 65536;
inline constexpr std::size_t AppendLineLimit = 500;

// The file's bytes (up to its first 1Ah, every other byte kept) with each line added after it,
// expanded and ending with CR LF; a line without text adds an empty line, a leading "\n" (the
// two characters) an empty line feed first. A file without a final line end gets one first.
std::string AppendedBytes(std::string existing, const std::vector<std::optional<std::string>>& lines);

}  // namespace meridune

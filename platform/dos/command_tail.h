// The command tail that DOS hands a program (at most 126 characters, after the program's name)
// and how the DOS C runtime cuts it into argv.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// The PSP holds a length byte, the text and a carriage return in 128 bytes.
inline constexpr size_t kMaxTailLength = 126;

// Splits a tail as the C runtime does: blanks and tabs separate words; double quotes group and are
// dropped; 2n backslashes before a quote give n backslashes and the quote groups, 2n+1 give n and
// a literal quote; other backslashes are kept as they are (DOS paths are full of them).
std::vector<std::string> SplitCommandTail(std::string_view tail);

// Joins words into a tail as the C runtime's spawn functions do: a blank before each word.
std::string JoinCommandTail(const std::vector<std::string>& words);

}  // namespace pc::dos

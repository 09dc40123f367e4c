// Option words that many commands share: the screen position "@xy(column,row)" with its position
// words CENTER and WHERENOW, the colour phrase (two colour names joined by "On") and the number
// word.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

// Set by Dialog and TextBox once they read their options, kept per script level: only then are
// CENTER and WHERENOW positions.
extern std::uint8_t CenterEnabled;

// The values that CENTER and WHERENOW stand for; the box and cursor routines resolve them.
inline constexpr int CenterPosition = -1;
inline constexpr int WhereNowPosition = -2;


// True when text begins with "@xy(" (any case).
bool IsXyPosition(std::string_view text);
// text begins with "@xy(": column 1-80 and row 1-25 (or the position words' values) are read and
// the length up to and including the ')' is returned. Script error 13 when malformed.
std::size_t ParseXyPosition(std::string_view text, int& column, int& row);

// The length of a colour phrase such as WhiteOnBlue at the start of text, followed by white space
// or the end; 0 when there is none.
std::size_t ColourPhraseLength(std::string_view text);

// When text ends with word (any case) as a word of its own (the whole text, or white space before
// it), the word and the white space before it are cut off and true is returned: "to C:\QUIETLY"
// keeps its directory.
bool TakeTrailingWord(std::string& text, std::string_view word);

// The value of the number word at the start of text (the word up to white space, expanded); 0 when
// it is no number. A value is read while it stays within 16 bits: 32759 is the largest.
int ParseNumberWord(std::string_view text);

}  // namespace meridune

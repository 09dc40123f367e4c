// listerrs.idx, the file of script error texts that the engine reads beside its container: one
// record of 77 bytes for each number from 0 to the highest: the number as text (5 bytes), the
// text blank-padded to 70, CR LF. Numbers without a text get a blank record.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/message_catalogue.h"

namespace kit {

inline constexpr int kHighestErrorNumber = 999;
inline constexpr std::size_t kErrorTextWidth = 70;

// Empty, with error set, when a number is above 999 or a text is longer than 70 characters or
// holds a control character.
std::vector<std::uint8_t> WriteErrorTextFile(const std::map<int, std::string>& texts, std::string& error);

// The texts of a catalogue source (NUMBER "TEXT", one line each); empty with error set when a
// number is given twice or a text has more than one line.
std::map<int, std::string> ErrorTextsOf(const Catalogue& catalogue, std::string& error);

}  // namespace kit

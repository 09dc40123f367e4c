// In-text functions, evaluated where a value begins with their name: FullPathTo finds a file,
// PositionOf finds one text in another, SubStringOf cuts a piece out of a text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

inline constexpr std::size_t FullPathLimit = 79;   // the work buffer holds 80 bytes
inline constexpr std::size_t SubStringLimit = 499;

// text begins with "FullPathTo"; it is replaced by the full path of the file found, or emptied.
// The engine sets it at start-up to the file services' search.
extern void (*EvaluateFullPathToOf)(std::string& text);

// The examined text file's forms, set by the engine at start-up: the text forms LineWith, Line and
// SettingFor (false when text is none of them, else true with text replaced by the result), and
// the number forms LineNumberWith and SettingFor.
extern bool (*EvaluateLineFunctionOf)(std::string& text);
extern bool (*EvaluateLineNumberFunctionOf)(std::string_view text, std::int32_t& number);

// text begins with "PositionOf": "a" in "b"; the position of a in b from 1, without regard to case
// (by the country's rules), or 0.
std::int32_t EvaluatePositionOf(std::string_view text);

// text begins with "SubStringOf": source from X to Y; out receives the piece.
void EvaluateSubStringOf(std::string_view text, std::string& out);
// The piece, cut to the slot's 254 characters, into [COMMANDLINEn].
void AssignSubStringToCommandLine(std::string_view text, int slot);

}  // namespace meridune

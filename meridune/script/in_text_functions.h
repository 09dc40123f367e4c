// In-text functions evaluated where a value begins with their name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace meridune {

// text begins with "FullPathTo"; it is replaced by the path found, or emptied.
void EvaluateFullPathTo(std::string& text);
// text begins with "SubStringOf"; out receives the piece.
void EvaluateSubStringOf(std::string_view text, std::string& out);
// text begins with "PositionOf": the position (from 1) of one text in another, 0 when absent.
std::int32_t EvaluatePositionOf(std::string_view text);

}  // namespace meridune

// In-text functions evaluated where a value begins with their name.
#pragma once
#include <string>
#include <string_view>

namespace meridune {

// text begins with "FullPathTo"; it is replaced by the path found, or emptied.
void EvaluateFullPathTo(std::string& text);
// text begins with "SubStringOf"; out receives the piece.
void EvaluateSubStringOf(std::string_view text, std::string& out);

}  // namespace meridune

// Conditions of the If statement, and the blank helpers kept beside them.
#pragma once
#include <string>
#include <string_view>

namespace meridune {

// 1 when the condition text (a comparison or a condition keyword) holds.
bool EvaluateComparison(std::string_view text);

// Leading and trailing white space removed, inner runs folded to one blank.
void CollapseBlanks(std::string& text);
// Leading and trailing white space removed.
void TrimBlanks(std::string& text);

}  // namespace meridune

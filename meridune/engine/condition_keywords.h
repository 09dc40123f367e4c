// The condition keywords' table (DIRECTORYEXISTS, FILEISINLIBRARY, ...): the bare tests that
// conditions may name, bound to the core's condition evaluation at start-up.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// The bare keyword tests; operands come from the current statement's arguments.
bool EvaluateConditionKeyword(std::string text);
// One of the condition keywords begins the text (without regard to case).
bool IsConditionKeyword(std::string_view text);
// The condition keywords, in the order they are tried.
std::vector<std::string_view> ConditionKeywordNames();

// FILEISINLIBRARY's search: some member of the found library matches the wildcard pattern.
extern bool (*FileIsInLibraryOf)(std::string_view pattern);

}  // namespace meridune

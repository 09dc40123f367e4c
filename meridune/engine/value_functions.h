// Value functions: upper-case words anywhere in a text (SYSTEMDATE, FREESPACEONDRIVE C) replaced
// by a value of the machine or the run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// One pass over piece: the first name of the table's order that occurs is replaced at its first
// occurrence. False when no name occurs.
bool ReplaceFirstValueFunction(std::string& piece);

// Every name the table replaces, second spellings (OSEXITCODE ...) included, in the search order.
std::vector<std::string_view> ValueFunctionNames();

}  // namespace meridune

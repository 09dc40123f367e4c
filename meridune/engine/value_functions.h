// Value functions: upper-case words anywhere in a text (SYSTEMDATE, FREESPACEONDRIVE C) replaced
// by a value of the machine or the run.
#pragma once
#include <string>
#include <string_view>

namespace meridune {

// One pass over piece: the first name of the table's order that occurs is replaced at its first
// occurrence. False when no name occurs.
bool ReplaceFirstValueFunction(std::string& piece);

}  // namespace meridune

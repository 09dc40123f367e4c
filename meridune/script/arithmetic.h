// Integer expressions in the value of an assignment to a Number variable: + - * / and parentheses,
// worked out on the text itself, one operation at a time, in signed 32 bits that wrap.
#pragma once
#include <cstdint>
#include <string>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

// The longest operand: more digits are a syntax error, also for a number standing alone.
inline constexpr std::size_t OperandDigitLimit = 10;

// The value of the expression in text; text ends as that value in decimal. Innermost groups
// first, then the flat rest. Errors 113 and 234 end the statement.
std::int32_t EvaluateExpression(std::string& text);

// The value of a text without parentheses; every character but + - * / and digits is dropped
// first, and * and / go before + and -, each leftmost first.
std::int32_t EvaluateFlat(std::string& text);

}  // namespace meridune

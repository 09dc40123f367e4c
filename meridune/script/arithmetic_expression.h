// Integer expressions in the value of an assignment to a Number variable.
#pragma once
#include <cstdint>
#include <string>

namespace meridune {

// The value of the expression in text (which is rewritten while it is evaluated).
std::int32_t EvaluateExpression(std::string& text);

}  // namespace meridune

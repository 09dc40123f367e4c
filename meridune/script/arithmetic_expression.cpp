#include "meridune/script/arithmetic_expression.h"

#include "meridune/script/system_variables.h"

namespace meridune {

// The operators are not evaluated yet: the text counts as the number it begins with.
std::int32_t EvaluateExpression(std::string& text) { return static_cast<std::int32_t>(ReadDecimal(text)); }

}  // namespace meridune

// Assignment statements "name := value" to user variables and numbered built-in variables.
#pragma once
#include <string>

namespace meridune {

// A value is cut to the length a variable holds.
inline constexpr std::size_t AssignedValueLimit = 254;

// Carries out the current statement; called by the dispatcher.
void AssignUserVariable();

// The value of an assignment to a Number variable, evaluated into decimal text (arithmetic on).
void EvaluateNumberValue(std::string& value);
// The value of an assignment to a Directory, Text or Logical variable.
void EvaluateTextValue(std::string& value);

}  // namespace meridune

// The text-file functions over the file that ExamineTextFile read.
#pragma once
#include <string>

namespace meridune {

// 0 when text does not begin with "LineWith", "Line" or "SettingFor"; otherwise 1 and text
// replaced by the result.
bool EvaluateLineFunction(std::string& text);

}  // namespace meridune

// Expansion of variables, system values and value functions in a statement's text.
#pragma once
#include <string>

namespace meridune {

// Replaces, in place, every reference in text by its current value.
void ExpandText(std::string& text);

}  // namespace meridune

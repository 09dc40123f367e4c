// Upper-casing by the rules of the machine's country.
#pragma once
#include <string>

namespace meridune {

// Start-up: takes the country's upper-case table from DOS.
void SetUpCountryUpperCase();

// In place, by the country's table.
void UpperCaseString(std::string& text);

}  // namespace meridune

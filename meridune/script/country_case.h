// Upper-casing by the rules of the machine's country.
#pragma once

namespace meridune {

// Start-up: takes the country's upper-case table from DOS.
void SetUpCountryUpperCase();

}  // namespace meridune

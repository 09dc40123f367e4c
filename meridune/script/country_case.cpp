#include "meridune/script/country_case.h"

namespace meridune {

// The country table comes with the upper-casing issue; until then names are upper-cased as ASCII.
void SetUpCountryUpperCase() {}

}  // namespace meridune

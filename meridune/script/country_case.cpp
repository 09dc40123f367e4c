#include "meridune/script/country_case.h"

#include "meridune/script/script_text.h"

namespace meridune {

// The country table comes with the upper-casing issue; until then names are upper-cased as ASCII.
void SetUpCountryUpperCase() {}

void UpperCaseString(std::string& text) {
  for (char& c : text) c = AsciiUpper(c);
}

}  // namespace meridune

// What DOS keeps for the country it is set up for (the machine file's [dos] country): the country
// information (38h, 6501h) and the upper-case table of the active code page (6502h). The code page
// is the country's own, 437 or 850; a country whose own code page is another runs with 850, as
// DOS allows it to.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace pc::dos {

struct CountryInfo {
  uint16_t code = 1;
  uint16_t codePage = 437;  // the active code page
  // Country 1's conventions for every country: nothing reads the others'.
  uint16_t dateFormat = 0;
  std::string currency = "$";
  char thousands = ',';
  char decimal = '.';
  char dateSeparator = '-';
  char timeSeparator = ':';
};
CountryInfo GetCountryInfo();  // 38h/00, 6501h

// The DOS structure that 6502h points at: a little-endian size word (128), then the upper-case
// forms of the characters 80h to FFh.
using UpperCaseTable = std::array<uint8_t, 130>;
// 6502h for the active code page and country; null when the call fails (carry): DOS before 3.30
// has no function 65h.
const UpperCaseTable* GetUpperCaseTable();

// The code page that the emulated DOS runs a country with; 0 for a country code DOS does not know.
uint16_t CountryCodePage(uint16_t country);

}  // namespace pc::dos

// Upper-casing for the user's sake (comparisons, answers, upper-case input): plain letters
// directly, the accented letters of 80h and above by the table of the country that DOS is set up
// for, or by a built-in table where DOS gives none.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/dos/country.h"

namespace meridune {

enum class UpperCaseSourceKind : std::uint8_t { BuiltinTable, DosTable };

struct CountryCaseRecord {
  UpperCaseSourceKind UpperCaseSource = UpperCaseSourceKind::BuiltinTable;
  const pc::dos::UpperCaseTable* DosUpperTable = nullptr;  // as DOS returns it: size word, 128 bytes
};

extern CountryCaseRecord CountryCase;

// The upper-case forms of 80h to A5h in the PC character set.
extern const std::array<std::uint8_t, 0xA6 - 0x80> BuiltinUpperTable;

// Start-up: chooses DOS's table or the built-in one, once.
void InitCountryUpperCase();

char UpperCaseChar(char ch);

// In place, character by character.
void UpperCaseString(std::string& text);

}  // namespace meridune

#include "meridune/script/country_case.h"

#include "platform/dos/dos.h"

namespace meridune {

CountryCaseRecord CountryCase;

// Accented small letters to the capital that the character set has (U, A and O with umlaut, A
// with ring, C cedilla, AE, N tilde), else to the plain capital.
const std::array<std::uint8_t, 0xA6 - 0x80> BuiltinUpperTable = {
    0x80, 0x9A, 0x45, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F,
    0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5,
};

void InitCountryUpperCase() {
  CountryCase = {};
  // Only the raw minor version is tested, so DOS 4.00, 5.00 and 6.00 (minor 0) keep the built-in
  // table whatever the country, while 3.30 and 6.20 take DOS's.
  pc::dos::DosVersion version = pc::dos::GetDosVersion();
  if (version.major < 3 || version.minor < 3) return;
  if (pc::dos::GetCountryInfo().code == 1) return;
  const pc::dos::UpperCaseTable* table = pc::dos::GetUpperCaseTable();
  if (table == nullptr) return;
  CountryCase.UpperCaseSource = UpperCaseSourceKind::DosTable;
  CountryCase.DosUpperTable = table;
}

char UpperCaseChar(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(c - 32);
  if (c <= 0x80) return ch;
  if (CountryCase.UpperCaseSource == UpperCaseSourceKind::DosTable)
    return static_cast<char>((*CountryCase.DosUpperTable)[2 + (c - 0x80)]);
  return c < 0x80 + BuiltinUpperTable.size() ? static_cast<char>(BuiltinUpperTable[c - 0x80]) : ch;
}

void UpperCaseString(std::string& text) {
  for (char& c : text) c = UpperCaseChar(c);
}

}  // namespace meridune

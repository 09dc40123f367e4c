// The country DOS is set up for: its code page and the upper-case table that 6502h gives.
#include <gtest/gtest.h>

#include "platform/dos/country.h"
#include "tests/support/temp_machine.h"

using namespace pc::dos;

namespace {

uint8_t Upper(const UpperCaseTable& table, uint8_t ch) { return table[2 + (ch - 0x80)]; }

TEST(Country, CodePageAndUpperCaseTablePerCountry) {
  struct Case {
    uint16_t country, codePage;
    uint8_t e9, e0, a0;  // upper forms of 82h (e acute), 85h (a grave), A0h (a acute)
  } cases[] = {
      {1, 437, 0x90, 'A', 'A'},    {44, 437, 0x90, 'A', 'A'},  {61, 437, 0x90, 'A', 'A'},
      {49, 850, 0x90, 0xB7, 0xB5}, {33, 850, 0x90, 0xB7, 0xB5}, {358, 850, 0x90, 0xB7, 0xB5},
      // First code page 852 or 863, which this PC has no table for: 850, DOS's second choice.
      {36, 850, 0x90, 0xB7, 0xB5}, {2, 850, 0x90, 0xB7, 0xB5},
  };
  TempMachine pc;
  for (const Case& c : cases) {
    pc.Configure([&](pc::machine::MachineConfig& m) { m.dos.country = c.country; });
    CountryInfo info = GetCountryInfo();
    EXPECT_EQ(info.code, c.country);
    EXPECT_EQ(info.codePage, c.codePage) << c.country;
    const UpperCaseTable* table = GetUpperCaseTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ((*table)[0] | (*table)[1] << 8, 128);
    EXPECT_EQ(Upper(*table, 0x82), c.e9) << c.country;
    EXPECT_EQ(Upper(*table, 0x85), c.e0) << c.country;
    EXPECT_EQ(Upper(*table, 0xA0), c.a0) << c.country;
    // Common to both code pages.
    EXPECT_EQ(Upper(*table, 0x81), 0x9A);  // u umlaut
    EXPECT_EQ(Upper(*table, 0xA4), 0xA5);  // n tilde
    EXPECT_EQ(Upper(*table, 0x98), 'Y');   // y diaeresis has no capital in either
    EXPECT_EQ(Upper(*table, 0x9A), 0x9A);
    EXPECT_EQ(Upper(*table, 0xE1), 0xE1);  // sharp s
  }
}

TEST(Country, CodePage850FoldsItsOwnLetters) {
  TempMachine pc;
  pc.Configure([](pc::machine::MachineConfig& m) { m.dos.country = 49; });
  const UpperCaseTable& t = *GetUpperCaseTable();
  struct Case {
    uint8_t small, capital;
  } cases[] = {{0x9B, 0x9D}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xD5, 'I'}, {0xE4, 0xE5},
               {0xE7, 0xE8}, {0xEC, 0xED}, {0x88, 0xD2}, {0x96, 0xEA}, {0xB5, 0xB5}};
  for (const Case& c : cases) EXPECT_EQ(Upper(t, c.small), c.capital) << int{c.small};
  // The code page 437 table leaves the same positions (box drawing, Greek there) alone.
  pc.Configure([](pc::machine::MachineConfig& m) { m.dos.country = 1; });
  for (uint8_t ch : {0x9B, 0xC6, 0xD0, 0xD5, 0xE4, 0xE5}) EXPECT_EQ(Upper(*GetUpperCaseTable(), ch), ch);
}

TEST(Country, UpperCaseTableNeedsDos330) {
  struct Case {
    uint8_t major, minor;
    bool table;
  } cases[] = {{2, 11, false}, {3, 0, false}, {3, 10, false}, {3, 20, false},
               {3, 30, true},  {4, 0, true},  {6, 22, true},  {10, 0, true}};
  TempMachine pc;
  for (const Case& c : cases) {
    pc.Configure([&](pc::machine::MachineConfig& m) {
      m.dos.major = c.major;
      m.dos.minor = c.minor;
      m.dos.country = 49;
    });
    EXPECT_EQ(GetUpperCaseTable() != nullptr, c.table) << int{c.major} << "." << int{c.minor};
    EXPECT_EQ(GetCountryInfo().code, 49);
  }
}

TEST(Country, KnownCountries) {
  EXPECT_EQ(CountryCodePage(1), 437);
  EXPECT_EQ(CountryCodePage(351), 850);
  EXPECT_EQ(CountryCodePage(0), 0);
  EXPECT_EQ(CountryCodePage(999), 0);
}

}  // namespace

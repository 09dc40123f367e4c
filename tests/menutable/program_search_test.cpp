/*
 * Runs three helpers of the program search through tables of cases. One cuts the text out of a
 * fixed-width field, one turns a packed DOS date into a decimal number, and one compares such a
 * number with a reference given as text. The comparison takes the form the conversion returns, so
 * a change to that form affects both.
 */
#include <gtest/gtest.h>

#include "tools/menutable/program_search.h"

namespace {

using menutable::CompareDateValues;
using menutable::CopyFieldText;
using menutable::DosDateValue;

// Packs a date the DOS way: years since 1980 from bit 9 up, the month in bits 5 to 8, the day in
// the low five. 1989-09-01 gives 4608 + 288 + 1 = 4897.
uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}

TEST(FieldText, StopsAtBlankNulLineFeedOrLength) {
  const struct {
    std::string field;
    size_t length;
    const char* text;
  } cases[] = {
      {"\\UTIL     ", 10, "\\UTIL"}, {"TVK.EXE", 7, "TVK.EXE"}, {"ABCDEF", 3, "ABC"},
      {std::string("AB\0CD", 5), 5, "AB"}, {"AB\nCD", 5, "AB"}, {"   X", 4, ""},
      {"ABC", 10, "ABC"},
  };
  for (const auto& c : cases) {
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(c.field.data()), c.field.size());
    EXPECT_EQ(CopyFieldText(bytes, c.length), c.text) << c.field;
  }
}

TEST(FileDate, DosDateBecomesYearMonthDayFrom1900) {
  EXPECT_EQ(DosDateValue(DosDate(1989, 9, 1)), 890901);
  EXPECT_EQ(DosDateValue(DosDate(1980, 1, 1)), 800101);
  EXPECT_EQ(DosDateValue(DosDate(2001, 1, 1)), 1010101);
}

// The bounds differ by one step: a value of 990000 is still compared, while a reference of 990001
// is refused.
TEST(FileDate, ComparesAgainstReferenceWithinRange) {
  const struct {
    long value;
    const char* reference;
    int result;
  } cases[] = {
      {890902, "890901", menutable::kFileNewer},
      {890901, "890901", menutable::kFileSameDay},
      {890831, "890901", menutable::kFileOlder},
      {1010101, "890901", menutable::kFileDateOutOfRange},
      {790101, "890901", menutable::kFileDateOutOfRange},
      {990000, "890901", menutable::kFileNewer},
      {890901, "990001", menutable::kReferenceOutOfRange},
      {890901, "", menutable::kReferenceOutOfRange},
      {890901, "8909", menutable::kReferenceOutOfRange},
      {890901, "890901x", menutable::kFileSameDay},
      {890901, "99999999999999999999", menutable::kReferenceOutOfRange},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareDateValues(c.value, c.reference), c.result) << c.value << " " << c.reference;
  }
}

}  // namespace

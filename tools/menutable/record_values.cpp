// The parts of a menu entry's search that need no DOS: field text and date values.
#include "tools/menutable/program_search.h"

namespace menutable {
namespace {

constexpr long kLowestDateValue = 800000;
constexpr long kHighestDateValue = 990000;

}  // namespace

std::string CopyFieldText(std::span<const uint8_t> field, size_t length) {
  std::string text;
  for (size_t i = 0; i < field.size() && i < length; ++i) {
    const char c = static_cast<char>(field[i]);
    if (c == ' ' || c == '\0' || c == '\n') break;
    text += c;
  }
  return text;
}

long DosDateValue(uint16_t dosDate) {
  const long year = dosDate >> 9;
  const long month = (dosDate >> 5) & 0x0F;
  const long day = dosDate & 0x1F;
  return (year + 80) * 10000 + month * 100 + day;
}

int CompareDateValues(long value, std::string_view reference) {
  if (value < kLowestDateValue || value > kHighestDateValue) return kFileDateOutOfRange;
  // Read as the C runtime's atol reads it: the leading digits.
  long wanted = 0;
  for (char c : reference) {
    if (c < '0' || c > '9' || wanted > kHighestDateValue) break;
    wanted = wanted * 10 + (c - '0');
  }
  if (wanted < kLowestDateValue || wanted > kHighestDateValue) return kReferenceOutOfRange;
  if (value > wanted) return kFileNewer;
  return value == wanted ? kFileSameDay : kFileOlder;
}

}  // namespace menutable

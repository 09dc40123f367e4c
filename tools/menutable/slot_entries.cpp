// The parts of building a new menu entry that need no DOS: identifiers and sysdef.dat lines.
#include <algorithm>

#include "tools/menutable/ascii_case.h"
#include "tools/menutable/slotmend.h"

namespace menutable {
namespace {

constexpr size_t kReadLineLength = 39;  // what a read with the limit of 40 can give
constexpr std::string_view kOpenSlot = "OPEN SLOT";

}  // namespace

int NextMenuId(MenuId& identifier) {
  MenuId next = identifier;
  if (next[3] == ' ') {
    std::fill(next.begin() + kMenuGroupLength, next.end(), ' ');
    next[2] = next[3] = '0';
    identifier = next;
    return 0;
  }
  size_t digitsEnd = kMenuGroupLength;
  while (digitsEnd < next.size() && IsAsciiDigit(next[digitsEnd])) ++digitsEnd;
  if (digitsEnd == kMenuGroupLength ||
      !std::all_of(next.begin() + digitsEnd, next.end(), [](char c) { return c == ' '; })) {
    return -1;
  }
  // Count up in place from the last digit; a carry out of the first one would change the group.
  for (size_t i = digitsEnd; i-- > kMenuGroupLength;) {
    if (next[i] != '9') {
      ++next[i];
      identifier = next;
      return 0;
    }
    next[i] = '0';
  }
  return -1;
}

SlotLineKind ReadSlotLine(std::string_view line, std::string& slotName) {
  std::string columns(line.substr(0, kReadLineLength));
  columns.resize(kSlotNameColumn + kSlotNameLength, ' ');
  std::replace_if(columns.begin(), columns.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  if (columns.compare(kSlotNameColumn, kOpenSlot.size(), kOpenSlot) == 0) return kOpenSlotLine;
  if (!IsAsciiLetter(columns[kSlotNameColumn]) && !IsAsciiDigit(columns[kSlotNameColumn])) return kNoSlotLine;
  slotName = columns.substr(kSlotNameColumn, kSlotNameLength);
  return kSlotLine;
}

}  // namespace menutable

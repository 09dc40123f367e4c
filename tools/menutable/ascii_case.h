// Comparisons without regard to case, as the C runtime's stricmp makes them, and the character
// classes of its default locale: ASCII letters and digits only.
#pragma once
#include <string_view>

#include "platform/dos/ascii_text.h"

namespace menutable {

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

using pc::dos::SameTextIgnoringCase;

}  // namespace menutable

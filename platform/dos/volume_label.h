// Volume labels: at most 11 characters, and the packed form find-first returns them in.
#pragma once
#include <string>
#include <string_view>

namespace pc::dos {

// "SYSTEM DISK" -> "SYSTEM D.ISK": the first 8 characters without trailing blanks, then, when
// characters 9-11 are not all blank, a dot and those without trailing blanks.
std::string PackedLabel(std::string_view label);

}  // namespace pc::dos

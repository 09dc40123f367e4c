// Console output as the DOS C runtime's text-mode standard output writes it: "\n" goes out as
// CR LF.
#pragma once
#include <string_view>

namespace menutable {

void Print(std::string_view text);

}  // namespace menutable

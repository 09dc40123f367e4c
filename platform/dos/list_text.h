// Lists written with a separator: the machine file's comma lists and PATH's semicolons.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// The items, blanks and tabs around each trimmed; empty items are dropped.
std::vector<std::string> SplitList(std::string_view text, char separator);

}  // namespace pc::dos

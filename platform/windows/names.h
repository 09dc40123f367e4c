// Windows compares the names of classes, resources, sections and keys without regard to case.
#pragma once
#include <string>
#include <string_view>

namespace pc::windows {

bool SameName(std::string_view a, std::string_view b);
// The name in lower case: equal for two names exactly when SameName holds.
std::string NameKey(std::string_view name);

}  // namespace pc::windows

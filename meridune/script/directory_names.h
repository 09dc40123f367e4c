// The test that a text is a usable DOS directory name.
#pragma once
#include <string_view>

namespace meridune {

bool IsValidDirectoryName(std::string_view path);

}  // namespace meridune

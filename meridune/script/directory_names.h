// The tests that a text is a usable DOS path or directory name.
#pragma once
#include <string_view>

namespace meridune {

// Empty, a full path, or a relative directory name (with or without a leading backslash).
bool IsValidDirectoryName(std::string_view path);
// A full path: a bare root ("C:\") or a well-formed path.
bool IsValidPathName(std::string_view path);
// "X:\" and at least one 8.3 component below it, each without the characters DOS refuses in
// names; one trailing backslash is allowed. A bare root is not well formed.
bool IsWellFormedPath(std::string_view path);

}  // namespace meridune

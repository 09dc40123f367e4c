#include "meridune/script/directory_names.h"

namespace meridune {

// The directory-name rules come with the input fields; until then every name is accepted.
bool IsValidDirectoryName(std::string_view) { return true; }

}  // namespace meridune

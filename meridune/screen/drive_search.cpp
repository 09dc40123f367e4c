#include "meridune/screen/drive_search.h"

namespace meridune {

// The walk through the drives is not built yet: nothing is found.
void SearchDrivesForFile(std::string& buffer, std::string_view, bool) { buffer.clear(); }

}  // namespace meridune

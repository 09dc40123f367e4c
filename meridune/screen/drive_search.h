// Looking for a file through whole directory trees, with the "one moment" box and a line that
// shows the directory being searched.
#pragma once
#include <string>
#include <string_view>

namespace meridune {

// buffer holds the file name on entry and, on return, the directory where the file was found (as
// DOS gives the current directory, e.g. C:\XJ) or nothing. driveText names the one drive to
// search, from the directory it gives; empty: every present drive that is not removable.
void SearchDrivesForFile(std::string& buffer, std::string_view driveText, bool quiet);

}  // namespace meridune

// Reading settings files line by line, and the meaning of each line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/windows/file.h"

namespace winimend {

constexpr size_t kIniLineLimit = 179;

// Reads the line that begins at `position` byte by byte into `buffer` and moves `position` past
// it. A line ends after CR LF, after a Ctrl-Z or at the end of the file; a lone CR or LF belongs to
// the line. A line longer than `limit` comes in pieces of `limit` characters, each but the last
// with `cut` set. Returns the number of bytes taken from the file, 0 at its end; a read error ends
// the reading as the end of the file does.
size_t ReadIniLine(pc::windows::HFILE file, int32_t& position, std::string& buffer, size_t limit,
                   bool& cut);

// Calls `keyLine` for every "key=value" line of the file with the section it stands in. Lines
// before the first section line and every piece of an over-long line are passed over, so nothing
// is ever written back cut short.
using KeyLineAction =
    std::function<void(const std::string& section, std::string_view key, std::string_view value)>;
void ForEachKeyLine(pc::windows::HFILE file, const KeyLineAction& keyLine);

// The value as it goes into WIN.INI and PROGMAN.INI: upper case (a-z only), and the character
// before every ":\WINDOWS" set to the drive letter.
std::string SetDriveInValue(std::string value, char drive);

}  // namespace winimend

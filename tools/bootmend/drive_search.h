// Where the DOS, WINDOWS, XJ, KIRVO and STACKER directories are: the first drive from C: to Z:
// whose directory holds a normal file (hidden and system files and subdirectories do not count).
#pragma once
#include <string_view>

#include "tools/bootmend/autoexec_rules.h"

namespace bootmend {

// 'C' when no drive has one.
char SeekDirectory(std::string_view directory);
// '9' when no drive has one.
char SeekStacker(std::string_view directory);
// A find-first with normal attributes succeeds for path.
bool NormalFileExists(std::string_view path);
// The five drives and the two SMARTDRV paths.
AutoexecFacts FindAutoexecFacts();

}  // namespace bootmend

// The option words of bootmend's command line: cpu, dos, cache.
#pragma once
#include <string_view>

namespace bootmend {

struct Options {
  bool b486 = false;  // "486": the machine has an 80486
  bool bDOS6 = false;  // "6": DOS 6 is installed
  bool bCache = false;  // "PC-CACHE": PC-Cache is the chosen disk cache
};

// Words are compared without regard to case; any other word leaves its flag off.
Options ReadOptions(std::string_view cpu, std::string_view dos, std::string_view cache);

}  // namespace bootmend

/*
 * Upper-cases each option word and compares it whole, so "pc-cache" sets bCache while "486DX"
 * leaves b486 off.
 */
#include "tools/bootmend/options.h"

#include "tools/bootmend/line_text.h"

namespace bootmend {

Options ReadOptions(std::string_view cpu, std::string_view dos, std::string_view cache) {
  Options options;
  options.b486 = pc::dos::UpperCase(cpu) == "486";
  options.bDOS6 = pc::dos::UpperCase(dos) == "6";
  options.bCache = pc::dos::UpperCase(cache) == "PC-CACHE";
  return options;
}

}  // namespace bootmend

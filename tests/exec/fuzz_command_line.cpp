// Command lines as a script hands them to the command processor: parsing never fails unsafely,
// and what comes back is made of the line's own text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dos/shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  pc::dos::shell::CommandLine parsed;
  if (pc::dos::shell::ParseCommandLine(line, parsed) == pc::dos::shell::ParseResult::kOk) {
    if (parsed.word.empty() || parsed.word.size() > line.size()) std::abort();
    if (parsed.tail.size() + parsed.word.size() > line.size()) std::abort();
    for (const std::string& w : pc::dos::shell::CommandWords(parsed.tail)) {
      if (w.empty()) std::abort();
    }
  }
  size_t half = size / 2;
  std::string name = pc::dos::shell::ApplyNameMask(line.substr(0, half), line.substr(half));
  if (name.size() > size) std::abort();
  return 0;
}

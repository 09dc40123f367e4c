// The method-10 packer. The decoder's dictionary changes with every code (use counters, the
// replacement of the least used entry, the mode switch), so the packer keeps the decoder's own
// model step for step and codes each stretch as the longest entry that model holds at that point.
// Only the kit packs; the set's programs only unpack.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace kit {

struct Method10PackOptions {
  bool endCode = true;  // false: a damaged stream without its end code
};

// The run-length pre-pass: 0x90 becomes 90 00, a run of 3 to 255 copies of another byte b becomes
// b 90 n (longer runs start again with b), shorter runs stay as they are. It never writes 90 01
// nor starts a run right after 90 00, which other readers of the format take differently.
std::vector<uint8_t> EncodeRuns90(std::span<const uint8_t> data);

std::vector<uint8_t> PackMethod10(std::span<const uint8_t> data, const Method10PackOptions& options = {});

}  // namespace kit

// The method-11 packer: a greedy LZ77 parse over the 8192-byte window and a Huffman code tree
// written as the decoder's header expects. Only the kit packs; the set's programs only unpack.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace kit {

struct Method11PackOptions {
  bool matches = true;        // false: literals only
  bool endSymbol = true;      // false: a damaged stream without its end symbol
  uint8_t minEntryWidth = 0;  // tree entries at least this wide (tests of wide entries)
};

// Matches are at most 60 bytes long, so a stream never needs more than 315 symbols (628 tree
// entries) and never reaches back before its first byte: other decoders of the format read the
// bytes before the start differently.
inline constexpr unsigned kMaxPackedMatch = 60;

std::vector<uint8_t> PackMethod11(std::span<const uint8_t> data, const Method11PackOptions& options = {});

}  // namespace kit

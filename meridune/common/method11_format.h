// The method-11 stream format, shared by the decoder and by the kit's packer.
//
// Bits are read LSB first. Header: u16 EntryCount, u8 EntryWidth, then EntryCount code-tree entries
// of EntryWidth bits. Entry v < EntryCount is an inner node with children v (bit 0) and v + 1
// (bit 1); v >= EntryCount is the leaf of symbol v - EntryCount; the root is the pair
// EntryCount - 2, EntryCount - 1. Symbols: 0-255 literals, 256 the end, 257 and up a match of
// length symbol - 254, followed by its distance: a DistanceHighCode word for the high part h and
// then n low bits, n growing with the output position.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace meridune::method11 {

inline constexpr uint16_t kMaxEntryCount = 629;
inline constexpr uint8_t kMaxEntryWidth = 16;
inline constexpr uint16_t kEndSymbol = 256;
inline constexpr uint16_t kFirstMatchSymbol = 257;
inline constexpr uint16_t kMatchLengthBias = 254;  // length = symbol - 254
inline constexpr uint16_t kSymbolLimit = 510;      // lengths above 255 are damage
inline constexpr unsigned kWindowSize = 8192;
inline constexpr uint8_t kHistoryFill = 0x20;      // the history before a stream's first byte
inline constexpr uint16_t kStartPosition = 60;     // PositionCounter of a fresh stream

// Low distance bits for a position P (60 + the bytes output before the match).
constexpr unsigned LowDistanceBits(uint32_t position) {
  unsigned n = 0;
  while (n < 7 && position >= (64u << n)) ++n;
  return n;
}

// DistanceHighCode: the word of each h in reading order (first bit read first).
inline constexpr std::array<std::string_view, 64> kDistanceHighWords = {
    "000",      "0100",     "0010",     "0011",     "10000",    "01100",    "01010",
    "01110",    "10001",    "01101",    "01011",    "01111",    "101000",   "100100",
    "101100",   "101010",   "100110",   "101110",   "101001",   "100101",   "101101",
    "101011",   "100111",   "101111",   "1100000",  "1110000",  "1101000",  "1100100",
    "1110100",  "1101100",  "1100010",  "1110010",  "1101010",  "1100110",  "1110110",
    "1101110",  "1100001",  "1110001",  "1101001",  "1100101",  "1110101",  "1101101",
    "1100011",  "1110011",  "1101011",  "1100111",  "1110111",  "1101111",  "11110000",
    "11111000", "11110100", "11111100", "11110010", "11111010", "11110110", "11111110",
    "11110001", "11111001", "11110101", "11111101", "11110011", "11111011", "11110111",
    "11111111"};

// A word as the value its bits give when the first bit read is the least significant.
constexpr uint8_t WordValue(std::string_view word) {
  unsigned value = 0;
  for (size_t i = 0; i < word.size(); ++i) value |= (word[i] == '1' ? 1u : 0u) << i;
  return static_cast<uint8_t>(value);
}

}  // namespace meridune::method11

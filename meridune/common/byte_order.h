// Little-endian fields of the set's file formats, read and written byte by byte.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace meridune {

// The span does not check the index: at + 1 must lie inside it. The bytes 34 12 give 0x1234.
inline uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Both halves are widened before the shift, so the upper one cannot run into an int's sign bit.
// Needs four bytes from at on.
inline uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(ReadU16(bytes, at)) | static_cast<uint32_t>(ReadU16(bytes, at + 2)) << 16;
}

// Overwrites bytes in place; unlike AppendU16 it cannot grow the buffer, so both must exist.
inline void PutU16(std::span<uint8_t> bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutU32(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  PutU16(bytes, at, static_cast<uint16_t>(value));
  PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

inline void AppendU16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendU32(std::vector<uint8_t>& bytes, uint32_t value) {
  AppendU16(bytes, static_cast<uint16_t>(value));
  AppendU16(bytes, static_cast<uint16_t>(value >> 16));
}

// Eight bytes at once, the first lowest: one move on a little-endian machine.
inline uint64_t LoadLittle64(const uint8_t* p) {
  // Copied with memcpy because p may be unaligned; eight bytes must be readable there.
  uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// The inverse of LoadLittle64; it always writes eight bytes, so the caller needs that much room.
inline void StoreLittle64(uint8_t* p, uint64_t word) {
  if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(p, &word, 8);
}

}  // namespace meridune

// Little-endian integers inside byte buffers, as the dBase header stores them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace menutable {

// The caller must make sure that at + 1 lies inside the span. Bytes 21h 01h give 0121h.
inline uint16_t ReadU16Le(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t ReadU32Le(std::span<const uint8_t> bytes, size_t at) {
  // Widening before the shift keeps a top byte of 80h or more out of an int's sign bit.
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

inline void WriteU32Le(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace menutable

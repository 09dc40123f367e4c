#include "meridune/library/crc16.h"

#include <array>

namespace meridune {
namespace {

using CrcTables = std::array<std::array<uint16_t, 256>, 8>;

// Table 0 is the byte-at-a-time table; table k gives a byte's effect k bytes further on, so that
// eight bytes are folded in at once (members are megabytes long).
constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (unsigned n = 0; n < 256; ++n) {
    unsigned value = n;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
    t[0][n] = static_cast<uint16_t>(value);
  }
  for (unsigned k = 1; k < 8; ++k)
    for (unsigned n = 0; n < 256; ++n) t[k][n] = static_cast<uint16_t>((t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF]);
  return t;
}

constexpr CrcTables kCrc = MakeCrcTables();
static_assert(kCrc[0][1] == 0xC0C1 && kCrc[0][2] == 0xC181 && kCrc[0][3] == 0x0140);

}  // namespace

uint16_t UpdateCrc16(uint16_t crc, std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  for (; n >= 8; n -= 8, p += 8) {
    crc = static_cast<uint16_t>(kCrc[7][(crc ^ p[0]) & 0xFF] ^ kCrc[6][((crc >> 8) ^ p[1]) & 0xFF] ^ kCrc[5][p[2]] ^
                                kCrc[4][p[3]] ^ kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]]);
  }
  for (; n > 0; --n, ++p) crc = static_cast<uint16_t>((crc >> 8) ^ kCrc[0][(crc ^ *p) & 0xFF]);
  return crc;
}

}  // namespace meridune

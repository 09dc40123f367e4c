// The CRC folds eight bytes at a time, and 64 at a time by carry-less multiplication on long
// buffers: it must give what the bit-by-bit definition gives, at every length (around each
// path's edges) and from every starting value.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "meridune/common/crc16.h"

namespace {

uint16_t BitByBit(uint16_t crc, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

TEST(Crc16, FoldedMatchesTheDefinition) {
  std::mt19937 random(3);
  for (size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 255u, 256u, 257u, 271u, 319u, 320u, 335u, 1000u,
                        16383u, 16384u, 16385u}) {
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const uint16_t start = static_cast<uint16_t>(random());
    EXPECT_EQ(meridune::UpdateCrc16(start, bytes), BitByBit(start, bytes)) << length;
  }
}

}  // namespace

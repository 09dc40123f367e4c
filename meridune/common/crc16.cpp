#include "meridune/common/crc16.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace meridune {
namespace {

using CrcTables = std::array<std::array<uint16_t, 256>, 8>;

// Table 0 is the byte-at-a-time table; table k gives a byte's effect k bytes further on, so that
// eight bytes are folded in at once.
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

uint16_t TableCrc(uint16_t crc, const uint8_t* p, size_t n) {
  for (; n >= 8; n -= 8, p += 8) {
    crc = static_cast<uint16_t>(kCrc[7][(crc ^ p[0]) & 0xFF] ^ kCrc[6][((crc >> 8) ^ p[1]) & 0xFF] ^ kCrc[5][p[2]] ^
                                kCrc[4][p[3]] ^ kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]]);
  }
  for (; n > 0; --n, ++p) crc = static_cast<uint16_t>((crc >> 8) ^ kCrc[0][(crc ^ *p) & 0xFF]);
  return crc;
}

#if defined(__x86_64__)
// Carry-less multiplication folds 64 bytes per step (members are megabytes long). A 16-byte
// chunk loaded little-endian holds its first bit in bit 0, so bit t stands for x^(127-t); the
// chunk's low half is thus its high-degree half. Moving a chunk S bits further on multiplies it
// by x^S: each half is multiplied by x^S (or x^(S+64)) reduced modulo the polynomial, less one
// power because the product of two reflected 64-bit halves comes out one place up. The folded
// 16 bytes followed by what is left have the same CRC as the whole, which the table finishes.

// x^k modulo x^16 + x^15 + x^2 + 1, reflected into the top of a 64-bit half (degree d at bit 63-d).
constexpr uint64_t ReflectedPowerOfX(unsigned k) {
  uint32_t r = 1;
  for (unsigned i = 0; i < k; ++i) {
    r <<= 1;
    if (r & 0x10000) r ^= 0x18005;
  }
  uint64_t out = 0;
  for (unsigned d = 0; d < 16; ++d)
    if (r & (1u << d)) out |= uint64_t{1} << (63 - d);
  return out;
}

// Constants for moving a chunk `bits` further on: low half by x^(bits+64), high half by x^bits.
struct FoldConstants {
  uint64_t low, high;
};
constexpr FoldConstants Fold(unsigned bits) { return {ReflectedPowerOfX(bits + 63), ReflectedPowerOfX(bits - 1)}; }
constexpr FoldConstants kFold512 = Fold(512), kFold128 = Fold(128);

__attribute__((target("pclmul,sse2"))) inline __m128i FoldInto(__m128i chunk, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(chunk, k, 0x00), _mm_clmulepi64_si128(chunk, k, 0x11)), next);
}

__attribute__((target("pclmul,sse2"))) uint16_t FoldingCrc(uint16_t crc, const uint8_t* p, size_t n) {
  auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  const __m128i k512 = _mm_set_epi64x(static_cast<long long>(kFold512.high), static_cast<long long>(kFold512.low));
  const __m128i k128 = _mm_set_epi64x(static_cast<long long>(kFold128.high), static_cast<long long>(kFold128.low));
  // The running CRC is the same as its two bytes XORed into the first two bytes, starting from 0.
  __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(crc));
  __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
  p += 64;
  n -= 64;
  for (; n >= 64; n -= 64, p += 64) {
    x0 = FoldInto(x0, k512, load(p));
    x1 = FoldInto(x1, k512, load(p + 16));
    x2 = FoldInto(x2, k512, load(p + 32));
    x3 = FoldInto(x3, k512, load(p + 48));
  }
  __m128i x = FoldInto(FoldInto(FoldInto(x0, k128, x1), k128, x2), k128, x3);
  for (; n >= 16; n -= 16, p += 16) x = FoldInto(x, k128, load(p));
  alignas(16) uint8_t folded[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(folded), x);
  return TableCrc(TableCrc(0, folded, sizeof folded), p, n);
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul");
  return can;
}
#endif

}  // namespace

uint16_t UpdateCrc16(uint16_t crc, std::span<const uint8_t> bytes) {
#if defined(__x86_64__)
  if (bytes.size() >= 256 && CanFold()) return FoldingCrc(crc, bytes.data(), bytes.size());
#endif
  return TableCrc(crc, bytes.data(), bytes.size());
}

}  // namespace meridune

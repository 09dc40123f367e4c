#include "platform/bios/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The table against glibc's own CP437 converter, for every byte that is a printable character
// there (glibc maps 00h-1Fh and 7Fh to control codes, which the PC screen shows as glyphs).
TEST(Cp437, MatchesGlibcIconv) {
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    char in[1] = {static_cast<char>(b)};
    unsigned char out[4] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = 4;
    ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << b;
    char32_t expected = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
    EXPECT_EQ(pc::bios::Cp437ToUnicode(static_cast<uint8_t>(b)), expected) << std::hex << b;
  }
  iconv_close(cd);
}

TEST(Cp437, ControlBytesAreGlyphs) {
  EXPECT_EQ(pc::bios::Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(pc::bios::Cp437ToUnicode(0x18), U'↑');
  EXPECT_EQ(pc::bios::Cp437ToUnicode(0x19), U'↓');
  EXPECT_EQ(pc::bios::Cp437ToUnicode(0x1B), U'←');
  EXPECT_EQ(pc::bios::Cp437ToUnicode(0x7F), U'⌂');
}

TEST(Cp437, Utf8RoundTripAndUnknownCharacters) {
  std::string bytes = pc::bios::Utf8ToCp437("╔═╗ √■ é€\xff");
  EXPECT_EQ(bytes, "\xC9\xCD\xBB \xFB\xFE \x82??");
  std::string back;
  for (char b : std::string("\xC9\xB0\xFB")) pc::bios::AppendUtf8(back, pc::bios::Cp437ToUnicode(static_cast<uint8_t>(b)));
  EXPECT_EQ(back, "╔░√");
}

}  // namespace

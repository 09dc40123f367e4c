// The screen settings that every box and the main screen are drawn with, the frame characters of
// the four styles, and the codes of the keys the engine tests.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace meridune {

enum FrameStyle : int16_t { kFrameNone = 0, kFrameSingle = 1, kFrameDouble = 2, kFrameWide = 3 };

// Horizontal, vertical, top left, top right, bottom left, bottom right.
using FrameChars = std::array<std::uint8_t, 6>;
enum FramePart { kFrameH = 0, kFrameV, kFrameTopLeft, kFrameTopRight, kFrameBottomLeft, kFrameBottomRight };

inline constexpr FrameChars kSingleFrame = {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9};
inline constexpr FrameChars kDoubleFrame = {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
inline constexpr FrameChars kWideFrame = {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB};

// The characters of a framed style; NONE (main screen only) is the background character everywhere.
FrameChars FrameCharsOf(int16_t style, std::uint8_t backgroundChar);

inline constexpr std::size_t kTitleLimit = 80;
inline constexpr std::size_t kExitMessageLimit = 76;

struct ScreenSettings {
  std::uint8_t BackgroundChar = 0x20;
  int16_t MainBorderStyle = kFrameNone;     // frame around the whole screen
  int16_t PopupBorderStyle = kFrameSingle;  // frame of every box
  std::uint16_t ScreenAttr = 0x1700;
  std::uint16_t BottomLineAttr = 0x7F00;
  std::uint16_t TopLineAttr = 0x7F00;
  std::uint16_t AttentionAttr = 0x4F00;
  std::uint16_t PopupAttr = 0x3F00;
  std::uint16_t ShadowAttr = 0x0700;
  std::uint16_t MonoMenuAttr = 0x0700;
  int16_t ShadowsOn = 1;
  FrameChars PopupFrameChars = kSingleFrame;
  std::string TopLineText;     // at most kTitleLimit characters
  std::string BottomLineText;  // at most kTitleLimit characters
  std::string ExitMessage;     // at most kExitMessageLimit characters
};

extern ScreenSettings Screen;

// Key codes: a character in the low byte, or an extended key's scan code in the high byte.
inline constexpr std::uint16_t kKeyBackspace = 8, kKeyEnter = 13, kKeyCtrlX = 24, kKeyEsc = 27,
                               kKeySpace = 32;
inline constexpr std::uint16_t kKeyF1 = 0x3B00, kKeyF10 = 0x4400;
inline constexpr std::uint16_t kKeyHome = 0x4700, kKeyUp = 0x4800, kKeyPgUp = 0x4900,
                               kKeyLeft = 0x4B00, kKeyRight = 0x4D00, kKeyEnd = 0x4F00,
                               kKeyDown = 0x5000, kKeyPgDn = 0x5100, kKeyDel = 0x5300;

}  // namespace meridune

// The screen settings that every box and the main screen are drawn with, the frame characters of
// the four styles, and the codes of the keys the engine tests.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "meridune/common/key_names.h"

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

// The width that message lines wrap at: 80, less 2 for a main-screen frame and 2 for a box frame.
int MessageWidth();

}  // namespace meridune

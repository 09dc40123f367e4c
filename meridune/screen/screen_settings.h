// The screen settings that every box and the main screen are drawn with.
// Seam: the screen-settings issue completes the record (background character, attributes, shadows,
// frame characters, titles, exit message); only the frame styles are here so far.
#pragma once
#include <cstdint>

namespace meridune {

enum FrameStyle : int16_t { kFrameNone = 0, kFrameSingle = 1, kFrameDouble = 2, kFrameWide = 3 };

struct ScreenSettings {
  int16_t MainBorderStyle = kFrameNone;  // frame around the whole screen
  int16_t PopupBorderStyle = kFrameSingle;  // frame of every box
};

extern ScreenSettings Screen;

}  // namespace meridune

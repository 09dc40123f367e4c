/*
 * Holds the shared Screen record, and derives frame characters from a style and the message width
 * from the current borders.
 */
#include "meridune/screen/screen_settings.h"

namespace meridune {

ScreenSettings Screen;

FrameChars FrameCharsOf(int16_t style, std::uint8_t backgroundChar) {
  switch (style) {
    case kFrameSingle: return kSingleFrame;
    case kFrameDouble: return kDoubleFrame;
    case kFrameWide: return kWideFrame;
    default: {
      FrameChars none;
      none.fill(backgroundChar);
      return none;
    }
  }
}

int MessageWidth() {
  // Both frames leave 76 columns, one leaves 78 and none leaves 80.
  return 80 - (Screen.MainBorderStyle != kFrameNone ? 2 : 0) - (Screen.PopupBorderStyle != kFrameNone ? 2 : 0);
}

}  // namespace meridune

/*
 * Scrolls the full window by 0 lines, which blanks it in attribute 07h.
 */
#include "platform/dos/shell/screen_clear.h"

#include "platform/bios/video.h"

namespace pc::dos::shell {

void ClearScreen() {
  bios::ScrollUp(0, 0x07, 0, 0, bios::kRows - 1, bios::kColumns - 1);
  bios::SetCursorPosition(0, 0);
}

}  // namespace pc::dos::shell

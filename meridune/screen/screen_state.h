// The screen as it was before the engine left it: a key-bound procedure and a DOS command each
// save it first and put it back afterwards, so the user comes back to exactly what was there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "meridune/screen/screen_settings.h"

namespace meridune {

// One saved screen: the cells, the settings (frame characters and exit message excepted: the
// last SetPopupBorderTo still holds after a restore) and the cursor visibility.
struct SavedScreenState {
  std::vector<std::uint8_t> Cells;  // 2000 cells, two bytes each, from the checked heap
  ScreenSettings Settings;
  std::uint8_t CursorVisible = 1;
};

// Saves nest: a DOS command inside a key-bound procedure, or a procedure run from the key wait
// after a DOS command, saves on top of the screen saved before it. Three deep covers a command,
// the procedure its key wait starts and a command inside that.
inline constexpr int kScreenSaveDepth = 3;

// Saves the screen and hides the cursor; returns the save's slot, or -1 when every slot is held
// (nothing is saved then, and restoring -1 does nothing).
int SaveScreenState();
// Puts back the screen of that slot and frees it, with any later save that was never restored.
void RestoreScreenState(int slot);
// The number of saves held.
int SavedScreenCount();

// Saves on construction and restores on every way out.
class ScreenStateScope {
 public:
  ScreenStateScope() : slot_(SaveScreenState()) {}
  ~ScreenStateScope() { RestoreScreenState(slot_); }
  ScreenStateScope(const ScreenStateScope&) = delete;
  ScreenStateScope& operator=(const ScreenStateScope&) = delete;

 private:
  int slot_;
};

}  // namespace meridune

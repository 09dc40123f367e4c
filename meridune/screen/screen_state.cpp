/*
 * Keeps whole screens on a small fixed stack, SavedScreens, where a slot number is simply the
 * index of the save. Restoring a slot also cuts the stack back to it, so an outer save can be
 * restored even when an inner one was not.
 */
#include "meridune/screen/screen_state.h"

#include <array>
#include <span>

#include "meridune/script/checked_alloc.h"
#include "meridune/screen/screen_cells.h"

namespace meridune {

namespace {

struct SavedScreensRecord {
  std::array<SavedScreenState, kScreenSaveDepth> Slots;
  int Count = 0;
};
SavedScreensRecord SavedScreens;

}  // namespace

int SaveScreenState() {
  SavedScreensRecord& s = SavedScreens;
  if (s.Count >= kScreenSaveDepth) return -1;
  SavedScreenState& saved = s.Slots[static_cast<std::size_t>(s.Count)];
  saved.Cells = CheckedAlloc(kScreenCells * 2);
  std::array<std::uint16_t, kScreenCells> cells{};
  ReadScreenCells(0, cells);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Low byte first: cell 1741h is stored as 41h, 17h.
    saved.Cells[2 * i] = static_cast<std::uint8_t>(cells[i] & 0xFF);
    saved.Cells[2 * i + 1] = static_cast<std::uint8_t>(cells[i] >> 8);
  }
  saved.Settings = Screen;
  // Noted before the cursor is hidden; the other way round, a restore would always leave it
  // hidden.
  saved.CursorVisible = CursorState.Visible;
  SetCursorVisible(false);
  // Count rises only now that the slot is filled. The first save returns 0.
  return s.Count++;
}

void RestoreScreenState(int slot) {
  SavedScreensRecord& s = SavedScreens;
  if (slot < 0 || slot >= s.Count) return;
  // A later save whose owner never restored it is dropped: the screen goes back to this one.
  while (s.Count > slot + 1) FreeBlock(s.Slots[static_cast<std::size_t>(--s.Count)].Cells);
  SavedScreenState& saved = s.Slots[static_cast<std::size_t>(slot)];
  std::array<std::uint16_t, kScreenCells> cells{};
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = static_cast<std::uint16_t>(saved.Cells[2 * i] | saved.Cells[2 * i + 1] << 8);
  WriteScreenCells(0, cells);
  FreeBlock(saved.Cells);
  // The assignment below replaces the whole record, so the two fields that keep their present
  // values are set aside first.
  const FrameChars frames = Screen.PopupFrameChars;
  const std::string exitMessage = Screen.ExitMessage;
  Screen = saved.Settings;
  Screen.PopupFrameChars = frames;
  Screen.ExitMessage = exitMessage;
  SetCursorVisible(saved.CursorVisible != 0);
  s.Count = slot;
}

int SavedScreenCount() { return SavedScreens.Count; }

}  // namespace meridune

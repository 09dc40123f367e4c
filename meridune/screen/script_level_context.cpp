/*
 * Keeps a copy of the screen, menu and run settings for each script level, so that changes made by
 * a nested script can be undone for its caller. EachField is the single list of what is kept;
 * saving and restoring hand it opposite copy directions. EnterLevelScreen saves and returns the
 * window depth, and LeaveLevelScreen needs that depth back, with ScriptLevel at the same value, to
 * find the right record and boxes.
 */
#include "meridune/screen/script_level_context.h"

#include "meridune/screen/input_fields.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/menu_commands.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/option_words.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/script/system_variables.h"

namespace meridune {

std::array<ScriptLevelRecord, kScriptLevelRecords> ScriptLevelContext;

namespace {

// Every field with the live value it keeps; move(saved, live) copies one way or the other.
template <typename Move>
void EachField(ScriptLevelRecord& r, Move move) {
  // A setting missing from this list keeps the nested script's value after the return. A new one
  // needs a field in ScriptLevelRecord and a line here.
  move(r.BackgroundChar, Screen.BackgroundChar);
  move(r.MainBorderStyle, Screen.MainBorderStyle);
  move(r.PopupBorderStyle, Screen.PopupBorderStyle);
  move(r.ScreenAttr, Screen.ScreenAttr);
  move(r.BottomLineAttr, Screen.BottomLineAttr);
  move(r.TopLineAttr, Screen.TopLineAttr);
  move(r.AttentionAttr, Screen.AttentionAttr);
  move(r.PopupAttr, Screen.PopupAttr);
  move(r.ShadowAttr, Screen.ShadowAttr);
  move(r.MonoMenuAttr, Screen.MonoMenuAttr);
  move(r.ShadowsOn, Screen.ShadowsOn);
  move(r.CheckMarks, RunSettings.CheckMarks);
  move(r.DirectoryInquiry, RunSettings.DirectoryInquiry);
  move(r.EscEndsInput, InputSwitches.EscEndsInput);
  move(r.Monochrome, RunSettings.ForceMonochrome);
  // The flag travels through a byte that move can read or write. On a save the byte is unchanged
  // and the flag gets its own value back; on a restore it takes the saved one.
  std::uint8_t oneMoment = ScreenRunState.OneMomentOn ? 1 : 0;
  move(r.OneMoment, oneMoment);
  ScreenRunState.OneMomentOn = oneMoment != 0;
  move(r.PasswordMode, InputSwitches.PasswordMode);
  move(r.MaxRows, WindowingState.MaxRows);
  move(r.BootDrive, SystemValues.BootDrive);
  move(r.AdditionalSpaceRequired, SystemValues.AdditionalSpaceRequired);
  move(r.InstallationDrive, RunSettings.InstallationDrive);
  move(r.InstallationDirectory, SystemValues.InstallationDirectory);
  move(r.InstallFromDirectory, SystemValues.InstallFromDirectory);
  move(r.InstallFromDrive, RunSettings.InstallFromDrive);
  move(r.ContainerDirectory, ScriptSources.ContainerDirectory);
  move(r.LibraryDirectory, SystemValues.LibraryDirectory);
  move(r.CenterEnabled, CenterEnabled);
  move(r.AllowMultiple, MenuOptions.AllowMultiple);
  move(r.ConfirmIfNone, MenuOptions.ConfirmIfNone);
  move(r.PreselectAll, MenuOptions.PreselectAll);
  move(r.Sound, RunSettings.SoundOn);
}

ScriptLevelRecord& CurrentRecord() {
  // The nested-level guard refuses a level without a record before it is entered.
  return ScriptLevelContext[std::min<std::size_t>(ScriptPosition.ScriptLevel, kScriptLevelRecords - 1)];
}

}  // namespace

void SaveScriptLevel() {
  // There is one record per level, so a second save at the same level replaces the first.
  EachField(CurrentRecord(), [](auto& saved, auto& live) { saved = live; });
}

void RestoreScriptLevel() {
  EachField(CurrentRecord(), [](auto& saved, auto& live) { live = saved; });
}

int EnterLevelScreen() {
  SaveScriptLevel();
  return WindowStack.Depth;
}

// Takes boxes off from the top until the stack is back at windowDepth: with 2 on entry and 4 now,
// boxes 4 and 3 go.
void LeaveLevelScreen(int windowDepth, OpenBoxesAtEnd boxes) {
  while (WindowStack.Depth > windowDepth) {
    if (boxes == OpenBoxesAtEnd::Close) {
      // The loop relies on PopWindow to lower Depth.
      PopWindow();
    } else {
      // Drops the box without PopWindow. Depth is the index of the top record, so the old value
      // picks the record to empty and the decrement then uncovers the one below.
      WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth--)] = WindowRecord{};
    }
  }
  // The settings come back last, so the boxes above are closed while those of the nested script
  // still apply.
  RestoreScriptLevel();
}

}  // namespace meridune

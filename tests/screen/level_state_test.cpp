// The saved screen (a stack of saves, each restore paired with its own save) and the settings a
// nested level saves on entry and puts back at its end.
#include "meridune/screen/menu_commands.h"
#include "meridune/screen/screen_state.h"
#include "meridune/screen/script_level_context.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/script/system_variables.h"
#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

// Changes global screen and level state between a save and its restore, then compares it with
// copies taken before. A save returns a slot number, and the restore is given that number, so
// nested saves are undone from the inside out. The level tests do the same with the settings of a
// nested script level, and the last one checks the refusal when no level record is left.
TEST_F(ScreenTest, EachRestoreBringsBackItsOwnSave) {
  FillDistinct();
  const auto outer = Snapshot();
  // The cursor is shown before the first save because saving hides it. Only the restore of that
  // first slot can therefore bring back a visible cursor; the second save was taken with it
  // hidden.
  SetCursorVisible(true);
  const int first = SaveScreenState();
  EXPECT_EQ(CursorState.Visible, 0);
  // Changed between the two saves, so each slot holds a different colour: the second restore must
  // give 0x1200 and the first the default. One shared copy of the settings would fail one of the
  // two checks.
  Screen.PopupAttr = 0x1200;
  FillScreenCells(0, 2000, 'a', 0x0700);
  const auto inner = Snapshot();
  const int second = SaveScreenState();
  FillScreenCells(0, 2000, 'b', 0x0700);
  Screen.PopupAttr = 0x3400;
  RestoreScreenState(second);
  EXPECT_EQ(Snapshot(), inner);
  EXPECT_EQ(Screen.PopupAttr, 0x1200);
  RestoreScreenState(first);
  EXPECT_EQ(Snapshot(), outer);
  EXPECT_EQ(Screen.PopupAttr, ScreenSettings{}.PopupAttr);
  EXPECT_EQ(CursorState.Visible, 1);
  EXPECT_EQ(SavedScreenCount(), 0);
}

TEST_F(ScreenTest, FrameCharactersAndExitMessageStayAsLastSet) {
  const int slot = SaveScreenState();
  Screen.PopupBorderStyle = kFrameDouble;
  Screen.PopupFrameChars = kDoubleFrame;
  Screen.ExitMessage = "Bye";
  Screen.TopLineText = "changed";
  RestoreScreenState(slot);
  // The style goes back to single while the frame characters stay double. After a restore the two
  // need not agree, so code that draws a frame can't derive one from the other.
  EXPECT_EQ(Screen.PopupBorderStyle, kFrameSingle);
  EXPECT_EQ(Screen.PopupFrameChars, kDoubleFrame);
  EXPECT_EQ(Screen.ExitMessage, "Bye");
  EXPECT_EQ(Screen.TopLineText, "");
}

TEST_F(ScreenTest, SavesBeyondTheDepthAreNoOps) {
  FillDistinct();
  const auto before = Snapshot();
  std::vector<int> slots;
  // Fills every slot, so the next save has nowhere to go and returns -1. A caller may hand that -1
  // to RestoreScreenState without checking it.
  for (int i = 0; i < kScreenSaveDepth; ++i) slots.push_back(SaveScreenState());
  EXPECT_EQ(SaveScreenState(), -1);
  // Drawn after all the saves, so the 'x' still standing after the restore of -1 shows that it did
  // not fall back to the newest slot.
  FillScreenCells(0, 2000, 'x', 0x0700);
  RestoreScreenState(-1);
  EXPECT_EQ(Char(0, 0), 'x');
  // Restoring the first save also drops the later ones nobody restored.
  RestoreScreenState(slots.front());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(SavedScreenCount(), 0);
  RestoreScreenState(slots.back());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenTest, ScopeRestoresOnEveryWayOut) {
  FillDistinct();
  const auto before = Snapshot();
  try {
    ScreenStateScope saved;
    FillScreenCells(0, 2000, 'x', 0x0700);
    // Leaves the block by an exception, so only the destructor of the scope object, run during
    // unwinding, can bring the cells back.
    throw NestedLevelEnd{};
  } catch (const NestedLevelEnd&) {
  }
  EXPECT_EQ(Snapshot(), before);
}

// Every setting a level keeps: changed inside the level, back to the caller's value at its end.
TEST_F(ScreenTest, LevelSettingsComeBack) {
  // One row for each setting: change gives it a value other than the caller's, and unchanged tells
  // whether the caller's value is in place. A setting added to the level record needs a row here
  // to be covered.
  struct Field {
    const char* name;
    std::function<void()> change;
    std::function<bool()> unchanged;
  };
  // The rows that compare with a constant instead of a copy, such as CenterEnabled == 0, rely on
  // these start values.
  SystemValues = SystemValuesRecord{};
  MenuOptions = MenuOptionsRecord{};
  CenterEnabled = 0;
  SystemValues.InstallationDirectory = "C:\\" + std::string(70, 'D');  // longer than a record's 65
  // The copies are taken after the long directory is set, so the InstallationDirectory row
  // compares all 73 characters and would notice a value cut to the record's length.
  const SystemValuesRecord values = SystemValues;
  const RunSettingsRecord settings = RunSettings;
  const ScreenSettings screen = Screen;
  ScriptSources.ContainerDirectory = "A:\\";
  const Field fields[] = {
      {"BackgroundChar", [] { Screen.BackgroundChar = 0xB0; }, [&] { return Screen.BackgroundChar == screen.BackgroundChar; }},
      {"MainBorderStyle", [] { Screen.MainBorderStyle = kFrameWide; }, [&] { return Screen.MainBorderStyle == screen.MainBorderStyle; }},
      {"PopupBorderStyle", [] { Screen.PopupBorderStyle = kFrameDouble; }, [&] { return Screen.PopupBorderStyle == screen.PopupBorderStyle; }},
      {"ScreenAttr", [] { Screen.ScreenAttr = 1; }, [&] { return Screen.ScreenAttr == screen.ScreenAttr; }},
      {"BottomLineAttr", [] { Screen.BottomLineAttr = 1; }, [&] { return Screen.BottomLineAttr == screen.BottomLineAttr; }},
      {"TopLineAttr", [] { Screen.TopLineAttr = 1; }, [&] { return Screen.TopLineAttr == screen.TopLineAttr; }},
      {"AttentionAttr", [] { Screen.AttentionAttr = 1; }, [&] { return Screen.AttentionAttr == screen.AttentionAttr; }},
      {"PopupAttr", [] { Screen.PopupAttr = 1; }, [&] { return Screen.PopupAttr == screen.PopupAttr; }},
      {"ShadowAttr", [] { Screen.ShadowAttr = 1; }, [&] { return Screen.ShadowAttr == screen.ShadowAttr; }},
      {"MonoMenuAttr", [] { Screen.MonoMenuAttr = 1; }, [&] { return Screen.MonoMenuAttr == screen.MonoMenuAttr; }},
      {"ShadowsOn", [] { Screen.ShadowsOn = 0; }, [&] { return Screen.ShadowsOn == screen.ShadowsOn; }},
      {"Monochrome", [] { RunSettings.ForceMonochrome = 1; }, [&] { return RunSettings.ForceMonochrome == settings.ForceMonochrome; }},
      {"OneMoment", [] { ScreenRunState.OneMomentOn = false; }, [] { return ScreenRunState.OneMomentOn; }},
      {"MaxRows", [] { WindowingState.MaxRows = 5; }, [] { return WindowingState.MaxRows == 0; }},
      {"BootDrive", [] { SystemValues.BootDrive = 'D'; }, [&] { return SystemValues.BootDrive == values.BootDrive; }},
      {"AdditionalSpaceRequired", [] { SystemValues.AdditionalSpaceRequired = 9; }, [&] { return SystemValues.AdditionalSpaceRequired == values.AdditionalSpaceRequired; }},
      {"InstallationDrive", [] { RunSettings.InstallationDrive = 'E'; }, [&] { return RunSettings.InstallationDrive == settings.InstallationDrive; }},
      {"InstallationDirectory", [] { SystemValues.InstallationDirectory = "C:\\X"; }, [&] { return SystemValues.InstallationDirectory == values.InstallationDirectory; }},
      {"InstallFromDirectory", [] { SystemValues.InstallFromDirectory = "A:\\X"; }, [&] { return SystemValues.InstallFromDirectory == values.InstallFromDirectory; }},
      {"InstallFromDrive", [] { RunSettings.InstallFromDrive = 'B'; }, [&] { return RunSettings.InstallFromDrive == settings.InstallFromDrive; }},
      {"ContainerDirectory", [] { ScriptSources.ContainerDirectory = "B:\\"; }, [] { return ScriptSources.ContainerDirectory == "A:\\"; }},
      {"LibraryDirectory", [] { SystemValues.LibraryDirectory = "OTHER"; }, [&] { return SystemValues.LibraryDirectory == values.LibraryDirectory; }},
      {"Sound", [] { RunSettings.SoundOn = 0; }, [] { return RunSettings.SoundOn == 1; }},
      {"AllowMultiple", [] { MenuOptions.AllowMultiple = true; }, [] { return !MenuOptions.AllowMultiple; }},
      {"ConfirmIfNone", [] { MenuOptions.ConfirmIfNone = false; }, [] { return MenuOptions.ConfirmIfNone; }},
      {"PreselectAll", [] { MenuOptions.PreselectAll = true; }, [] { return !MenuOptions.PreselectAll; }},
      {"CenterEnabled", [] { CenterEnabled = 1; }, [] { return CenterEnabled == 0; }},
  };
  for (const Field& field : fields) {
    // Set again on each pass, so every field is saved and restored at level 1 and a failure names
    // just the field that caused it.
    ScriptPosition.ScriptLevel = 1;
    SaveScriptLevel();
    field.change();
    // Proves that the change took effect. If it set the value already there, the check after the
    // restore would pass even for a setting the level doesn't keep.
    EXPECT_FALSE(field.unchanged()) << field.name;
    RestoreScriptLevel();
    EXPECT_TRUE(field.unchanged()) << field.name;
  }
  // These are globals and outlive the test body, so the long directory and the A: path are taken
  // out again.
  ScriptPosition.ScriptLevel = 0;
  ScriptSources = ScriptSourcesRecord{};
  SystemValues = SystemValuesRecord{};
}

TEST_F(ScreenTest, TenthLevelIsRefusedAndNothingIsWritten) {
  // The last level that has a record: entering one more would need index kScriptLevelRecords, one
  // past the end.
  ScriptPosition.ScriptLevel = kScriptLevelRecords - 1;
  // Cleared so that the code read below can only come from this attempt.
  ScriptErrorCode = 0;
  // The constructor itself throws, so the guard's destructor never runs. The constructor must
  // therefore refuse before it raises the level, since nothing would lower it again.
  EXPECT_THROW(NestedLevelGuard guard(OpenBoxesAtEnd::Close), NestedLevelEnd);
  EXPECT_EQ(ScriptErrorCode, LevelLimitError);
  EXPECT_EQ(ScriptPosition.ScriptLevel, kScriptLevelRecords - 1);
  ScriptPosition.ScriptLevel = 0;
}

}  // namespace
}  // namespace meridune

// The settings a nested script level may change and must not leak: each level saves them when it
// is entered and puts them back when it ends. Levels 1-9 have a record; the main script needs none.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "meridune/screen/screen_settings.h"
#include "meridune/script/nested_level.h"

namespace meridune {

// A further setting joins by a field here and one line in the field list of script_level_context.cpp.
struct ScriptLevelRecord {
  std::uint8_t BackgroundChar = 0;
  int16_t MainBorderStyle = 0, PopupBorderStyle = 0;
  std::uint16_t ScreenAttr = 0, BottomLineAttr = 0, TopLineAttr = 0, AttentionAttr = 0, PopupAttr = 0,
                ShadowAttr = 0, MonoMenuAttr = 0;
  int16_t ShadowsOn = 0;
  std::uint8_t CheckMarks = 0;
  std::uint8_t DirectoryInquiry = 0;
  std::uint8_t EscEndsInput = 0;
  std::uint8_t Monochrome = 0;
  std::uint8_t OneMoment = 0;
  std::uint8_t PasswordMode = 0;
  int MaxRows = 0;
  char BootDrive = 0;
  std::int32_t AdditionalSpaceRequired = 0;
  char InstallationDrive = 0;
  // Paths are kept whole: a cut path put back would name another directory.
  std::string InstallationDirectory;
  std::string InstallFromDirectory;
  char InstallFromDrive = 0;
  std::string ContainerDirectory;
  std::string LibraryDirectory;
  std::uint8_t CenterEnabled = 0;
  // A procedure that a key starts inside a menu may run a menu of its own.
  bool AllowMultiple = false, ConfirmIfNone = false, PreselectAll = false;
  std::uint8_t Sound = 0;
};

extern std::array<ScriptLevelRecord, kScriptLevelRecords> ScriptLevelContext;

// Copy the current values into the current level's record, and back.
void SaveScriptLevel();
void RestoreScriptLevel();

// A nested level's screen: entering saves the level's record and gives the window stack's depth;
// leaving closes (or drops unseen) the boxes above that depth, then puts the record back.
int EnterLevelScreen();
void LeaveLevelScreen(int windowDepth, OpenBoxesAtEnd boxes);

}  // namespace meridune

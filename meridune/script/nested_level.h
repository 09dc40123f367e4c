// Nested script levels (ExecuteScript, key-bound procedures): what a level must not leak into the
// level that started it, and the two ways a nested level ends early.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "meridune/script/script_level.h"
#include "meridune/script/statement_list.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

// Thrown to end the running nested level (a script error inside it); caught only where a level
// is run.
struct NestedLevelEnd {};

// Set to end the running nested level once the current statement is finished (a warning declined
// inside it). The level's loop tests it after every dispatch, so a handler that moves the current
// statement afterwards cannot undo it.
extern bool LevelEndRequested;

// Levels 1-9 keep their settings in a record each; the main script needs none.
inline constexpr int kScriptLevelRecords = 10;

// What becomes of boxes a level left on the window stack (a command it interrupted with an error):
// closed, putting back what was under them, or dropped unseen when the whole screen is restored.
enum class OpenBoxesAtEnd { Close, Drop };

// What a level keeps of the screen, set by the engine at start-up: on entry the level's settings
// are saved and the depth of the window stack returned; at the end the boxes above that depth are
// closed or dropped and the settings put back.
extern int (*EnterLevelScreenOf)();
extern void (*LeaveLevelScreenOf)(int windowDepth, OpenBoxesAtEnd boxes);

// For its lifetime the script level is one higher, with the level's settings saved on entry; on
// every way out it puts back those settings, the caller's position in its list with its statement
// copy and arguments, its If and selector flags, the call stack as it stood at entry (frames the
// level left behind are dropped) and the window stack's depth. With callReturn the level is a
// procedure call: the call is pushed before the level is raised. A tenth level is refused with a
// script error at the caller's level.
class NestedLevelGuard {
 public:
  explicit NestedLevelGuard(OpenBoxesAtEnd boxes, StatementNode* callReturn = nullptr);
  ~NestedLevelGuard();
  NestedLevelGuard(const NestedLevelGuard&) = delete;
  NestedLevelGuard& operator=(const NestedLevelGuard&) = delete;

 private:
  OpenBoxesAtEnd boxes_;
  ScriptPositionRecord position_;
  std::string statementCopy_;
  std::array<std::uint16_t, 10> argumentOffsets_;
  std::array<std::uint8_t, 256> ifFlags_;
  std::array<std::uint8_t, 256> selectorFlags_;
  std::uint16_t callDepth_;
  std::uint8_t procedureEntered_;
  int windowDepth_ = 0;
};

// Compiles the list that starts at head and runs it as a nested level until its end, a Return or
// an error that ends the level.
void RunNestedLevel(StatementNode* head);

}  // namespace meridune

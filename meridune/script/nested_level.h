// Nested script levels (ExecuteScript, key-bound procedures): what a level must not leak into the
// level that started it, and the one exception that ends a nested level early.
#pragma once
#include <array>
#include <cstdint>

#include "meridune/script/script_level.h"
#include "meridune/script/statement_list.h"

namespace meridune {

// Thrown to end the running nested level (a script error or a declined warning inside it); caught
// only by RunNestedLevel.
struct NestedLevelEnd {};

// Raises the script level for its lifetime and, on every way out, puts back the caller's position
// in its list, its If and selector flags, and the call stack as it stood at entry: frames that the
// nested level left behind are dropped.
class NestedLevelGuard {
 public:
  NestedLevelGuard();
  ~NestedLevelGuard();
  NestedLevelGuard(const NestedLevelGuard&) = delete;
  NestedLevelGuard& operator=(const NestedLevelGuard&) = delete;

 private:
  ScriptPositionRecord position_;
  std::array<std::uint8_t, 256> ifFlags_;
  std::array<std::uint8_t, 256> selectorFlags_;
  std::uint16_t callDepth_;
  std::uint8_t procedureEntered_;
};

// Runs the list that starts at head as a nested level until its end, a Return or an error that
// ends the level.
void RunNestedLevel(StatementNode* head);

}  // namespace meridune

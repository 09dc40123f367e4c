// Procedures, conditionals, case selection and jumps: handlers that move the interpreter's current
// statement, and the flag arrays that the dispatcher and the handlers consult.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "meridune/script/statement_list.h"

namespace meridune {

inline constexpr int MaxCallDepth = 50;

// Entry d: the If being executed at depth d was true. Entry 0 is never set.
extern std::array<std::uint8_t, 256> IfFlags;
// Entry s: lines with case selector s run.
extern std::array<std::uint8_t, 256> SelectorFlags;

using FlagBitmap = std::array<std::uint8_t, 32>;  // flag v is bit v % 8 of byte v / 8

struct CallStackRecord {
  std::uint16_t CallDepth = 0;
  std::array<StatementNode*, MaxCallDepth> ReturnStatements{};
  std::array<FlagBitmap, MaxCallDepth> SavedIfFlags{};
  std::array<FlagBitmap, MaxCallDepth> SavedSelectorFlags{};
  std::uint8_t ProcedureEntered = 0;  // one flag for all depths
};

extern CallStackRecord CallStack;

// Saves both flag arrays at the current depth with returnTo as the return point and raises the
// depth; error 45 when the stack is full. Do and key-bound procedures call through here.
void PushCall(StatementNode* returnTo);

// The first Procedure statement of the running list whose name is name (upper-cased), or null;
// the Procedure statements searched are prepared on the way (error 164 for one without a name),
// so the current statement and line are those of the last one searched.
StatementNode* FindProcedure(std::string_view name);

// The condition of an If statement. Tests and the conditions decide through here.
using ConditionEvaluator = bool (*)(std::string_view condition);
extern ConditionEvaluator EvaluateIfConditionOf;

void HandleDo();
void HandleProcedure();
void HandleEndProcedure();  // EndProcedure and Exit
void HandleIf();
void HandleElse();
void HandleInCase();
void HandleGoTo();
void HandleEndScript();  // EndScript and SoLong
void HandleReturn();

}  // namespace meridune

/*
 * Carries out procedure calls, conditionals and jumps by moving ScriptPosition.CurrentStatement.
 * The run loop goes on to the Next of whatever node a handler leaves there, so the node landed on
 * is not itself dispatched. A call saves the If and selector flags together with the calling
 * statement, and the end of the procedure puts all of them back. If records its result by depth so
 * that a later Else at the same depth knows whether to skip.
 */
#include "meridune/script/flow_control.h"

#include <string>

#include "meridune/script/command_table.h"
#include "meridune/script/conditions.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

std::array<std::uint8_t, 256> IfFlags{};
std::array<std::uint8_t, 256> SelectorFlags{};
CallStackRecord CallStack;
ConditionEvaluator EvaluateIfConditionOf = EvaluateComparison;

namespace {

const BlockKeywordIndexSet& K = BlockKeywordIndices;

// Packs 256 flags into 32 bytes: flag 10 becomes bit 2 of byte 1. The bitmap is cleared first
// because a stack slot is reused by later calls and bits are only ever added here.
void SaveFlags(const std::array<std::uint8_t, 256>& flags, FlagBitmap& bitmap) {
  bitmap.fill(0);
  for (int v = 0; v < 256; ++v)
    if (flags[v]) bitmap[v / 8] |= static_cast<std::uint8_t>(1u << (v % 8));
}

void RestoreFlags(const FlagBitmap& bitmap, std::array<std::uint8_t, 256>& flags) {
  for (int v = 0; v < 256; ++v) flags[v] = (bitmap[v / 8] >> (v % 8)) & 1;
}

// Moves the current statement forward to the first node at depth whose index satisfies wanted; the
// search stops at the last node of the list.
template <typename Wanted>
void AdvanceToDepth(std::uint8_t depth, Wanted wanted) {
  // The search begins after the current node, so the If or Else that asked is not matched itself.
  // Blocks nested deeper have another depth and are passed over whole.
  StatementNode* node = ScriptPosition.CurrentStatement;
  while (node->Next) {
    node = node->Next;
    if (node->IfDepth == depth && wanted(node->CommandIndex)) break;
  }
  ScriptPosition.CurrentStatement = node;
  ScriptPosition.CurrentLine = node->Line;
}

}  // namespace

void PushCall(StatementNode* returnTo) {
  // Checked before anything is saved: depth 49 still takes a call, depth 50 has no slot left.
  if (CallStack.CallDepth >= MaxCallDepth) Fail(CallsTooDeepError);
  std::uint16_t depth = CallStack.CallDepth;
  SaveFlags(IfFlags, CallStack.SavedIfFlags[depth]);
  SaveFlags(SelectorFlags, CallStack.SavedSelectorFlags[depth]);
  CallStack.ReturnStatements[depth] = returnTo;
  ++CallStack.CallDepth;
  CallStack.ProcedureEntered = 1;
}

StatementNode* FindProcedure(std::string_view name) {
  // Preparing each Procedure statement overwrites the copy and the current line, as the search
  // reads each one's name the way the interpreter would.
  for (StatementNode* node = ScriptPosition.ListHead; node && node->Next; node = node->Next) {
    if (node->CommandIndex != K.Procedure) continue;
    ScriptPosition.CurrentStatement = node;
    ScriptPosition.CurrentLine = node->Line;
    PrepareStatement();
    if (!HasArgument(0)) Fail(ProcedureWithoutNameError);
    if (AsciiUpperCased(ArgumentWord(0)) == name) return node;
  }
  return nullptr;
}

void HandleDo() {
  if (!HasArgument(0)) Fail(DoWithoutProcedureError);
  // Kept as a string of its own, since the argument is a view into StatementCopy and FindProcedure
  // overwrites that copy.
  const std::string name = AsciiUpperCased(ArgumentWord(0));
  StatementNode* const doStatement = ScriptPosition.CurrentStatement;
  const std::uint16_t doLine = ScriptPosition.CurrentLine;
  if (StatementNode* procedure = FindProcedure(name)) {
    ScriptPosition.CurrentStatement = procedure;  // its first body statement runs next
    // The Do statement itself is the return point; the loop then continues with the statement
    // after it.
    PushCall(doStatement);
    return;
  }
  // The search has moved the position to the last Procedure it read, so it is put back for the
  // error to concern the Do statement.
  ScriptPosition.CurrentStatement = doStatement;
  ScriptPosition.CurrentLine = doLine;
  Fail(ProcedureNotFoundError);
}

void HandleProcedure() {
  // A call begins after the Procedure statement, so this is reached when the list runs into a
  // definition. The skip lands on EndProcedure, which the loop then steps past without dispatching
  // it.
  if (CallStack.ProcedureEntered != 1) SkipToCommand(K.EndProcedure);
}

void HandleEndProcedure() {
  if (CallStack.CallDepth == 0) Fail(EndProcedureOutsideCallError);
  std::uint16_t depth = --CallStack.CallDepth;
  ScriptPosition.CurrentStatement = CallStack.ReturnStatements[depth];
  ScriptPosition.CurrentLine = ScriptPosition.CurrentStatement->Line;
  // Ifs and case selections made inside the procedure must not change which of the caller's lines
  // run.
  RestoreFlags(CallStack.SavedIfFlags[depth], IfFlags);
  RestoreFlags(CallStack.SavedSelectorFlags[depth], SelectorFlags);
  CallStack.ProcedureEntered = 0;
}

void HandleIf() {
  const std::uint8_t depth = ScriptPosition.CurrentStatement->IfDepth;
  IfFlags[depth] = 1;
  if (EvaluateIfConditionOf(ArgumentRest(0))) return;
  IfFlags[depth] = 0;
  // Landing on Else starts its branch at the next statement, without HandleElse being run. With no
  // Else, the search ends at EndIf.
  AdvanceToDepth(depth, [](std::uint16_t index) { return index == K.Else || index == K.EndIf; });
}

void HandleElse() {
  const std::uint8_t depth = ScriptPosition.CurrentStatement->IfDepth;
  // A set flag means the true branch has just finished, so the rest up to EndIf is skipped.
  if (!IfFlags[depth]) return;
  AdvanceToDepth(depth, [](std::uint16_t index) { return index == K.EndIf; });
}

void HandleInCase() {
  // Checks the wording only and sets no selector flag. Since ArgumentRest(1) runs to the end of
  // the statement, nothing may follow "is".
  if (!(EqualsNoCase(ArgumentWord(0), "choice") && HasArgument(1) && EqualsNoCase(ArgumentRest(1), "is"))) Fail(InCaseSyntaxError);
}

void HandleGoTo() {
  if (!HasArgument(0)) Fail(GoToWithoutLabelError);
  const std::string target(ArgumentRest(0));
  const std::string labelText = ":" + target;
  // Searching from the head allows jumps backward as well as forward, and the first match wins.
  // Node texts are compared as written: "GoTo Done" finds ":Done", while a point must be given as
  // its whole line. The call depth and the flags stay as they are.
  for (StatementNode* node = ScriptPosition.ListHead; node; node = node->Next) {
    if (!node->Text) continue;
    std::string_view text = *node->Text;
    bool label = !text.empty() && text[0] == ':' && EqualsNoCase(text, labelText);
    bool point = StartsWithNoCase(text, "[Point") && EqualsNoCase(text, target);
    if (label || point) {
      ScriptPosition.CurrentStatement = node;
      ScriptPosition.CurrentLine = node->Line;
      return;
    }
  }
  Fail(LabelNotFoundError);
}

void HandleEndScript() {
  std::string word(ArgumentRest(0));
  ExpandText(word);
  ExitScript(EqualsNoCase(word, "Quietly"));
}

void HandleReturn() {
  StatementNode* node = ScriptPosition.CurrentStatement;
  while (node->Next) node = node->Next;
  // The last node has no successor, so the loop's next step ends the list; that node is not run.
  ScriptPosition.CurrentStatement = node;
}

}  // namespace meridune

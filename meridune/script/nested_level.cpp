/*
 * Runs a statement list one script level up and puts the caller's interpreter state back
 * afterwards. The guard's constructor copies the shared globals, RunNestedLevel compiles and runs
 * the list, and the destructor restores them on every way out. The screen hooks start null and
 * must be set before a level is entered.
 */
#include "meridune/script/nested_level.h"

#include "meridune/script/compiler.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"

namespace meridune {

bool LevelEndRequested = false;
int (*EnterLevelScreenOf)() = nullptr;
void (*LeaveLevelScreenOf)(int windowDepth, OpenBoxesAtEnd boxes) = nullptr;

NestedLevelGuard::NestedLevelGuard(OpenBoxesAtEnd boxes, StatementNode* callReturn)
    : boxes_(boxes),
      position_(ScriptPosition),
      statementCopy_(StatementCopy),
      argumentOffsets_(ArgumentOffsets),
      ifFlags_(IfFlags),
      selectorFlags_(SelectorFlags),
      callDepth_(CallStack.CallDepth),
      procedureEntered_(CallStack.ProcedureEntered) {
  // At level 9, 9 + 1 reaches 10 and is refused before the call is pushed, because a constructor
  // left by an exception runs no destructor to undo it.
  if (ScriptPosition.ScriptLevel + 1 >= kScriptLevelRecords)
    Fail(LevelLimitError);
  if (callReturn) PushCall(callReturn);
  ++ScriptPosition.ScriptLevel;
  windowDepth_ = EnterLevelScreenOf();
}

NestedLevelGuard::~NestedLevelGuard() {
  // Still called at the nested level's number; restoring position_ below lowers ScriptLevel again.
  LeaveLevelScreenOf(windowDepth_, boxes_);
  ScriptPosition = position_;
  StatementCopy = statementCopy_;
  ArgumentOffsets = argumentOffsets_;
  IfFlags = ifFlags_;
  SelectorFlags = selectorFlags_;
  // callDepth_ was taken before PushCall, so a callReturn frame still there goes too; a lower
  // depth stays.
  if (CallStack.CallDepth > callDepth_) CallStack.CallDepth = callDepth_;
  CallStack.ProcedureEntered = procedureEntered_;
  LevelEndRequested = false;
}

void RunNestedLevel(StatementNode* head) {
  NestedLevelGuard guard(OpenBoxesAtEnd::Close);
  ScriptPosition.ListHead = head;
  // Compiled at the nested level, so that its errors are reported as the level's.
  CompileScript();
  try {
    RunStatementList(head);
  } catch (const NestedLevelEnd&) {
    // The level ended early; the caller goes on after the statement that started it.
  }
}

}  // namespace meridune

#include "meridune/script/nested_level.h"

#include "meridune/screen/script_level_context.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/compiler.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"

namespace meridune {

bool LevelEndRequested = false;

NestedLevelGuard::NestedLevelGuard(OpenBoxesAtEnd boxes, StatementNode* callReturn)
    : boxes_(boxes),
      position_(ScriptPosition),
      statementCopy_(StatementCopy),
      argumentOffsets_(ArgumentOffsets),
      ifFlags_(IfFlags),
      selectorFlags_(SelectorFlags),
      callDepth_(CallStack.CallDepth),
      procedureEntered_(CallStack.ProcedureEntered),
      windowDepth_(WindowStack.Depth) {
  if (ScriptPosition.ScriptLevel + 1 >= kScriptLevelRecords)
    ReportScriptError(LevelLimitError, ScriptPosition.CurrentLine + 1);
  if (callReturn) PushCall(callReturn);
  ++ScriptPosition.ScriptLevel;
  SaveScriptLevel();
}

NestedLevelGuard::~NestedLevelGuard() {
  while (WindowStack.Depth > windowDepth_) {
    if (boxes_ == OpenBoxesAtEnd::Close) {
      PopWindow();
    } else {
      WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth--)] = WindowRecord{};
    }
  }
  RestoreScriptLevel();
  ScriptPosition = position_;
  StatementCopy = statementCopy_;
  ArgumentOffsets = argumentOffsets_;
  IfFlags = ifFlags_;
  SelectorFlags = selectorFlags_;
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

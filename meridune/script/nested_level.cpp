#include "meridune/script/nested_level.h"

#include "meridune/script/flow_control.h"
#include "meridune/script/interpreter.h"

namespace meridune {

NestedLevelGuard::NestedLevelGuard()
    : position_(ScriptPosition),
      ifFlags_(IfFlags),
      selectorFlags_(SelectorFlags),
      callDepth_(CallStack.CallDepth),
      procedureEntered_(CallStack.ProcedureEntered) {
  ++ScriptPosition.ScriptLevel;
}

NestedLevelGuard::~NestedLevelGuard() {
  ScriptPosition = position_;
  IfFlags = ifFlags_;
  SelectorFlags = selectorFlags_;
  if (CallStack.CallDepth > callDepth_) CallStack.CallDepth = callDepth_;
  CallStack.ProcedureEntered = procedureEntered_;
}

void RunNestedLevel(StatementNode* head) {
  NestedLevelGuard guard;
  ScriptPosition.ListHead = head;
  try {
    RunStatementList(head);
  } catch (const NestedLevelEnd&) {
    // The level ended early; the caller goes on after the statement that started it.
  }
}

}  // namespace meridune

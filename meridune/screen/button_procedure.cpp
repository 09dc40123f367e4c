#include "meridune/screen/button_procedure.h"

#include "meridune/screen/screen_state.h"
#include "meridune/script/button_bindings.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"

namespace meridune {

std::uint8_t InButtonProcedure = 0;

namespace {

constexpr int kNoSuchProcedure = 165;

// Sets a flag for its lifetime and puts back the value it had.
class FlagScope {
 public:
  explicit FlagScope(std::uint8_t& flag) : flag_(flag), saved_(flag) { flag = 1; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  std::uint8_t& flag_;
  std::uint8_t saved_;
};

// The procedure's statements from the one after its Procedure line until its EndProcedure or an
// Exit pops the call; false when it runs past the last statement first.
bool RunUntilReturned(StatementNode* procedure, std::uint16_t callDepth) {
  ScriptPosition.CurrentStatement = procedure->Next;
  while (ScriptPosition.CurrentStatement) {
    ScriptPosition.CurrentLine = ScriptPosition.CurrentStatement->Line;
    PrepareStatement();
    DispatchStatement();
    if (LevelEndRequested || CallStack.CallDepth <= callDepth) return true;
    ScriptPosition.CurrentStatement = ScriptPosition.CurrentStatement->Next;
  }
  return false;
}

void RunBoundProcedure(ButtonBindingSlot& slot) {
  FlagScope running(slot.Running);
  StatementNode* const interrupted = ScriptPosition.CurrentStatement;
  const std::uint16_t interruptedLine = ScriptPosition.CurrentLine;
  StatementNode* procedure = nullptr;
  {
    // The search prepares statements; the interrupted command's copy and arguments come back.
    const std::string copy = StatementCopy;
    const auto arguments = ArgumentOffsets;
    procedure = FindProcedure(slot.ProcedureName);
    ScriptPosition.CurrentStatement = interrupted;
    ScriptPosition.CurrentLine = interruptedLine;
    StatementCopy = copy;
    ArgumentOffsets = arguments;
  }
  if (!procedure) ReportScriptError(kNoSuchProcedure, interruptedLine + 1);

  bool returned = true;
  bool entered = false;
  try {
    ScreenStateScope screen;
    const std::uint16_t callDepth = CallStack.CallDepth;
    NestedLevelGuard level(OpenBoxesAtEnd::Drop, interrupted);
    entered = true;
    FlagScope inProcedure(InButtonProcedure);
    returned = RunUntilReturned(procedure, callDepth);
  } catch (const NestedLevelEnd&) {
    // A refused entry ends the caller's level; an error inside only the procedure's.
    if (!entered) throw;
  }
  if (!returned) ReportScriptError(kNoSuchProcedure, interruptedLine + 1);
}

}  // namespace

bool RunButtonProcedure(std::uint16_t key) {
  if (key == 0) return false;
  bool ran = false;
  for (ButtonBindingSlot& slot : ButtonBinding) {
    if (slot.Key != key || InButtonProcedure || slot.Running || slot.ProcedureName.empty()) continue;
    RunBoundProcedure(slot);
    ran = true;
  }
  return ran;
}

}  // namespace meridune

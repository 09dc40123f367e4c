/*
 * Runs a list of statements by repeating three steps: prepare the current one, dispatch it, move
 * to its successor. Preparing leaves the expanded text in StatementCopy and the start of each
 * argument in ArgumentOffsets, and handlers read both through the argument functions. Handlers
 * take no parameters and steer the run through the shared ScriptPosition, which the loop reads
 * again after each dispatch. The handler table and the two start-up hooks must be filled before
 * RunScript is called.
 */
#include "meridune/script/interpreter.h"

#include "meridune/script/assignment.h"
#include "meridune/script/command_table.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "platform/program.h"

namespace meridune {

std::string StatementCopy;
std::array<CommandHandler, LastHandlerIndex + 1> CommandHandlers{};
void (*PrepareRunOf)() = nullptr;
void (*TraceStatementOf)(const std::optional<std::string>& text) = nullptr;
std::array<std::uint16_t, 10> ArgumentOffsets;
std::uint64_t StatementsRun = 0;

namespace {

constexpr int RunPastTheEndExitCode = 255;

// A statement that does not fit the copy is refused, never cut: a cut path or command line
// would do something else than the script says.
void CheckFitsStatementCopy() {
  if (StatementCopy.size() > StatementCopyLimit)
    Fail(StatementTooLongError);
}

std::size_t SkipCommandWordAndBlanks(std::size_t p) {
  return SkipBlanks(StatementCopy, SkipWord(StatementCopy, p));
}

const StatementNode& Current() { return *ScriptPosition.CurrentStatement; }

}  // namespace

Expansion ExpansionBeforeDispatch(const StatementNode& node) {
  static const std::uint16_t kept[] = {IndexOf("DecrementNumber"), IndexOf("DecrementString"), IndexOf("If"),
                                       IndexOf("IncrementNumber"), IndexOf("IncrementString")};
  if (!node.Text) return Expansion::None;
  // Tested before ":=", so a Dialog statement that contains one still has the text after its first
  // argument expanded.
  if (node.CommandIndex == IndexOf("Dialog")) return Expansion::AfterFirstArgument;
  // Any ":=" keeps the text as written, whatever the command: assignments expand their own values.
  if (node.Text->find(":=") != std::string::npos) return Expansion::None;
  for (std::uint16_t index : kept)
    if (node.CommandIndex == index) return Expansion::None;
  return Expansion::Whole;
}

void PrepareStatement() {
  // Cleared before the early returns below, so that a statement without text cannot show the
  // arguments of the one before.
  ArgumentOffsets.fill(AbsentArgument);
  StatementCopy.clear();
  const StatementNode& node = Current();
  if (!node.Text) return;
  StatementCopy = *node.Text;
  CheckFitsStatementCopy();
  const Expansion expansion = ExpansionBeforeDispatch(node);
  if (expansion == Expansion::Whole) {
    ExpandText(StatementCopy);
    // Checked again because expansion can lengthen a text that fitted as written.
    CheckFitsStatementCopy();
  }

  std::size_t p = 0;
  // A leading "=" opens a prefix that ends at the first colon: in "=12:Do Load" the command starts
  // at 4. Without a colon, or with nothing after it, the statement has no arguments.
  if (!StatementCopy.empty() && StatementCopy[0] == '=') {
    std::size_t colon = StatementCopy.find(':');
    p = colon == std::string::npos ? StatementCopy.size() : colon + 1;
    if (p >= StatementCopy.size()) return;
    p = SkipBlanks(StatementCopy, p);
  }
  if (expansion == Expansion::AfterFirstArgument) {
    // Steps over the six letters of "Dialog", the blanks and one word. In "Dialog Box text" that
    // gives 6, 7 and 10, so only the part from 10 on is expanded. The minimum keeps the start
    // within a short copy.
    std::size_t rest = SkipWord(StatementCopy, SkipBlanks(StatementCopy, std::min(p + 6, StatementCopy.size())));
    std::string tail = StatementCopy.substr(rest);
    ExpandText(tail);
    StatementCopy.replace(rest, std::string::npos, tail);
    CheckFitsStatementCopy();
  }
  p = SkipCommandWordAndBlanks(p);
  // "Do Load A" gives offsets 3 and 8. Words after the tenth get no offset but are still part of
  // ArgumentRest. An offset cannot be mistaken for AbsentArgument, as the copy holds at most 499
  // characters.
  for (std::size_t k = 0; k < ArgumentOffsets.size() && p < StatementCopy.size(); ++k) {
    ArgumentOffsets[k] = static_cast<std::uint16_t>(p);
    p = SkipCommandWordAndBlanks(p);
  }
}

void DispatchStatement() {
  const StatementNode& node = Current();
  if (node.CommandIndex == DataLineIndex || node.CommandIndex == PassOverIndex) return;
  // Selector 0 marks a line that belongs to no case and runs regardless. The test comes before the
  // trace, so lines of an unselected case are not traced.
  if (node.CaseSelector != 0 && SelectorFlags[node.CaseSelector] == 0) return;
  if (!IsAssignmentStatement()) TraceStatementOf(node.Text);
  // The bound is tested first because a command index can lie beyond the table.
  if (node.CommandIndex <= LastHandlerIndex && CommandHandlers[node.CommandIndex]) {
    CommandHandlers[node.CommandIndex]();
    return;
  }
  // Tried for statements with no handler; a user variable is assigned only when this returns false
  // and the text holds ":=".
  if (AssignSystemVariable()) return;
  if (IsAssignmentStatement()) AssignUserVariable();
}

bool IsAssignmentStatement() {
  const StatementNode& node = Current();
  return node.Text && node.Text->find(":=") != std::string::npos;
}

bool IsCurrentCommand(std::string_view name) {
  std::uint16_t index = Current().CommandIndex;
  return index < CommandCount && EqualsNoCase(CommandNameOf(index), name);
}

bool IsCurrentCommandPrefix(std::string_view name, std::size_t count) {
  std::uint16_t index = Current().CommandIndex;
  if (index >= CommandCount) return false;
  std::string_view own = CommandNameOf(index);
  // Both names must have count characters, so a shorter one is no match rather than being compared
  // in part.
  if (own.size() < count || name.size() < count) return false;
  return EqualsNoCase(own.substr(0, count), name.substr(0, count));
}

bool HasArgument(int k) { return ArgumentOffsets[k] != AbsentArgument; }

std::string_view ArgumentRest(int k) {
  if (!HasArgument(k)) return {};
  // A view into StatementCopy: it no longer holds once another statement is prepared, so a handler
  // that needs it longer must copy it.
  return std::string_view(StatementCopy).substr(ArgumentOffsets[k]);
}

std::string_view ArgumentWord(int k) {
  std::string_view rest = ArgumentRest(k);
  return rest.substr(0, SkipWord(rest, 0));
}

void SkipToCommand(std::uint16_t commandIndex) {
  StatementNode* node = ScriptPosition.CurrentStatement;
  while (node->Next) {
    // Moves on before comparing, so the current statement is never its own match. Nesting is not
    // counted: the first node with the index ends the skip.
    node = node->Next;
    if (node->CommandIndex == commandIndex) break;
  }
  ScriptPosition.CurrentStatement = node;
  ScriptPosition.CurrentLine = node->Line;
}

void RunStatementList(StatementNode* first) {
  ScriptPosition.CurrentStatement = first;
  while (ScriptPosition.CurrentStatement) {
    ScriptPosition.CurrentLine = ScriptPosition.CurrentStatement->Line;
    ++StatementsRun;
    PrepareStatement();
    DispatchStatement();
    // Tested before the move, so the position stays on the statement where the level was ended.
    if (LevelEndRequested) return;
    // Taken from the shared position, not from a node remembered before dispatch, because a jump,
    // call or skip may have changed it.
    ScriptPosition.CurrentStatement = ScriptPosition.CurrentStatement->Next;
  }
}

void RunScript() {
  PrepareRunOf();
  // The list head is read after the preparation hook has returned, so a list put in place by the
  // hook is the one that runs.
  RunStatementList(ScriptPosition.ListHead);
  // Running past the last statement: the script's assigned exit code does not replace this one.
  pc::EndProgram(RunPastTheEndExitCode);
}

}  // namespace meridune

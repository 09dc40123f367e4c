/*
 * Replaces references in a text by their values, piece by piece between '|' separators. Each piece
 * passes through user variables, system variables, value functions and, when switched on,
 * arithmetic, so a later stage sees what the earlier ones inserted. ValueFunctionPassOf must be
 * set before the first expansion, because it is called without a test. Length is checked as the
 * text grows, which also ends a value that keeps enlarging itself.
 */
#include "meridune/script/text_expansion.h"

#include "meridune/script/arithmetic.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/variables.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

ExpansionSwitchesRecord ExpansionSwitches;
ValueFunctionPass ValueFunctionPassOf = nullptr;

namespace {

// A value that reproduces its own reference (or a value function its own call) without growing
// would be replaced for ever; no sound text needs this many replacements in one piece.
constexpr int MaxReplacementsPerStep = 1000;

void CheckLength(const std::string& text) {
  if (text.size() > ExpandedTextLimit) Fail(TextTooLongError);
}

[[noreturn]] void StopEndlessExpansion() {
  Fail(TextTooLongError);
}

bool HasBlank(std::string_view text) {
  for (char c : text)
    if (IsBlank(c)) return true;
  return false;
}

void ExpandUserVariables(std::string& piece) {
  int replacements = 0;
  // After a replacement the search resumes at the same position, so references inside the inserted
  // value are expanded as well.
  for (std::size_t at = piece.find('['); at != std::string::npos; at = piece.find('[', at)) {
    std::size_t close = piece.find(']', at);
    if (close == std::string::npos) return;
    std::string reference = piece.substr(at, close + 1 - at);
    // "Press [ Enter ]" is text: a lookup of its first word would match by prefix.
    if (HasBlank(reference) || GetVariableType(reference) == NoVariable) {
      ++at;
      continue;
    }
    if (++replacements > MaxReplacementsPerStep) StopEndlessExpansion();
    GetVariableText(reference);
    piece.replace(at, close + 1 - at, reference);
    CheckLength(piece);
  }
}

void ExpandSystemVariables(std::string& piece) {
  std::string result;
  std::size_t from = 0;
  // Unlike user variables, inserted values are not searched again: the scan runs over piece while
  // the output collects in result.
  for (std::size_t at = piece.find('['); at != std::string::npos; at = piece.find('[', from)) {
    result.append(piece, from, at - from);
    std::string value;
    std::size_t length = SystemVariableAt(std::string_view(piece).substr(at), value);
    if (length == 0) {
      result += '[';
      from = at + 1;
    } else {
      result += value;
      from = at + length;
    }
    CheckLength(result);
  }
  result.append(piece, from, std::string::npos);
  CheckLength(result);
  piece = result;
}

void ExpandValueFunctions(std::string& piece) {
  // Passes repeat until one replaces nothing, so a call produced by an earlier pass is still
  // evaluated.
  for (int passes = 0; ValueFunctionPassOf(piece);) {
    CheckLength(piece);
    if (++passes > MaxReplacementsPerStep) StopEndlessExpansion();
  }
}

}  // namespace

void EvaluateSystemValue(std::string& piece) {
  // Compared before any expansion, so a variable whose value is "BlankString" does not clear the
  // piece.
  if (EqualsNoCase(piece, "BlankString")) {
    piece.clear();
    return;
  }
  ExpandUserVariables(piece);
  ExpandSystemVariables(piece);
  ExpandValueFunctions(piece);
  // A number without an operator character, such as "007", keeps its spelling; "-5" contains one
  // and is evaluated.
  if (ExpansionSwitches.ArithmeticEnabled && piece.find_first_of("+-*/") != std::string::npos)
    piece = std::to_string(EvaluateExpression(piece));
}

void ExpandText(std::string& text) {
  std::string result;
  std::size_t p = 0;
  while (true) {
    std::size_t bar = std::min(text.find('|', p), text.size());
    std::string piece = text.substr(p, bar - p);
    EvaluateSystemValue(piece);
    result += piece;
    CheckLength(result);
    if (bar >= text.size()) break;
    p = bar + 1;
    // With the override off, "a|b" expands both pieces and keeps the bar. With it on, "a|b|c|d"
    // expands a and c, copies b and d, and joins all four without bars.
    if (!ExpansionSwitches.ExpansionOverride) {
      result += '|';
      continue;
    }
    // Override: the piece after a '|' stands as written and the separators are dropped.
    std::size_t next = std::min(text.find('|', p), text.size());
    result.append(text, p, next - p);
    CheckLength(result);
    if (next >= text.size()) break;
    p = next + 1;
    if (p >= text.size()) break;
  }
  CheckLength(result);
  // Assigned only at the end, so an expansion that fails leaves the caller's text as it was.
  text = result;
}

void HandleSetExpansionOverride() {
  const int line = ScriptPosition.CurrentLine + 1;
  if (!HasArgument(0)) ReportScriptError(ArgumentMissingError, line);
  std::string_view argument = ArgumentRest(0);
  if (EqualsNoCase(argument, "on")) {
    ExpansionSwitches.ExpansionOverride = true;
  } else if (EqualsNoCase(argument, "off")) {
    ExpansionSwitches.ExpansionOverride = false;
  } else {
    ReportScriptError(ArgumentNotValidError, line);
  }
}

}  // namespace meridune

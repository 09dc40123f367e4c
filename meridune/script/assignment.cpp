/*
 * Carries out an assignment to a user variable: AssignUserVariable splits the current statement's
 * text into name and value, lets the variable's type choose an evaluator, and stores the result
 * with SetVariableValue. Both evaluators rewrite the value string in place, first testing for a
 * leading function word and otherwise expanding the text. A malformed statement or an unknown name
 * ends in Fail before anything is stored. ScriptPosition.CurrentStatement must point at a
 * statement that has text.
 */
#include "meridune/script/assignment.h"

#include "meridune/common/text_routines.h"
#include "meridune/script/conditions.h"
#include "meridune/common/path_parts.h"
#include "meridune/script/in_text_functions.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {


// The value begins with the word (any case), followed by white space when blank says so.
bool BeginsWith(std::string_view value, std::string_view word, bool blank = true) {
  if (!StartsWithNoCase(value, word)) return false;
  return !blank || (value.size() > word.size() && IsBlank(value[word.size()]));
}

std::string_view AfterWord(std::string_view value, std::size_t length) {
  return value.substr(SkipBlanks(value, length));
}

void CutToLimit(std::string& value) {
  if (value.size() > AssignedValueLimit) value.resize(AssignedValueLimit);
}

// A quoted argument is taken as written, up to the value's last quote; any other is expanded.
std::string LengthOfArgument(std::string_view argument) {
  if (!argument.empty() && argument[0] == '"') {
    const std::size_t last = argument.rfind('"');
    // With a single quote character last is 0 and everything after it counts; "a"b" keeps its
    // inner quote and gives a"b, three characters.
    return std::string(last == 0 ? argument.substr(1) : argument.substr(1, last - 1));
  }
  std::string text(argument);
  ExpandText(text);
  return text;
}

// Optional blanks, an optional sign, the digits up to the first other character; none give 0.
std::int32_t LenientNumber(std::string_view text) {
  std::size_t p = SkipBlanks(text, 0);
  const bool negative = p < text.size() && text[p] == '-';
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) ++p;
  const std::size_t start = p;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
  return WrappedDecimal(text.substr(start, p - start), negative);
}

}  // namespace

void EvaluateNumberValue(std::string& value) {
  std::int32_t number = 0;
  if (BeginsWith(value, "PositionOf")) {
    value = std::to_string(EvaluatePositionOf(value));
  } else if (BeginsWith(value, "LengthOf")) {
    value = std::to_string(LengthOfArgument(AfterWord(value, 8)).size());
  } else if (EvaluateLineNumberFunctionOf(value, number)) {
    value = std::to_string(number);
  } else {
    // Arithmetic is decided on the value as written: a variable whose text holds an operator
    // does not switch it on.
    if (value.find_first_of("+-*/") != std::string::npos) {
      // The guard is local to this branch, so it covers this one ExpandText call and ends before
      // the blanks are collapsed.
      ArithmeticGuard arithmetic;
      ExpandText(value);
    } else {
      ExpandText(value);
    }
    CollapseBlanks(value);
  }
  CutToLimit(value);
}

void EvaluateTextValue(std::string& value) {
  if (BeginsWith(value, "SubStringOf")) {
    std::string piece;
    EvaluateSubStringOf(value, piece);
    value = piece;
  } else if (BeginsWith(value, "FullPathTo")) {
    EvaluateFullPathToOf(value);
    CollapseBackslashes(value);
  } else if (BeginsWith(value, "AddressOf", false)) {
    std::string name(AfterWord(value, 9));
    name = name.substr(0, SkipWord(name, 0));
    if (GetVariableType(name) != TextType) ReportVariableTypeError(WrongVariableKindError, name, ScriptPosition.CurrentLine + 1);
    value = VariableTables.AddressText;
  } else if (!EvaluateLineFunctionOf(value)) {
    ExpandText(value);
    // The limit of 254 counts the quotes too, because this cut comes before they are stripped.
    CutToLimit(value);
    StripQuotes(value);
    CollapseBackslashes(value);
  }
  CutToLimit(value);
}

void AssignUserVariable() {
  std::string_view text = *ScriptPosition.CurrentStatement->Text;
  if (!text.empty() && text[0] == '=') {
    // Everything up to the first colon goes, so "=X:Count := 5" leaves "Count := 5"; without a
    // colon the text becomes empty and fails below.
    const std::size_t colon = text.find(':');
    text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  }
  const std::size_t start = SkipBlanks(text, 0);
  const std::size_t nameEnd = SkipWord(text, start);
  if (start >= text.size() || nameEnd >= text.size()) Fail(MalformedAssignmentError);
  const std::string name(text.substr(start, nameEnd - start));
  const std::size_t operatorAt = SkipBlanks(text, nameEnd);
  if (text.substr(operatorAt, 2) != ":=") Fail(MalformedAssignmentError);
  std::string value(AfterWord(text, operatorAt + 2));
  if (value.empty()) Fail(MalformedAssignmentError);

  switch (GetVariableType(name)) {
    case NumberType:
      EvaluateNumberValue(value);
      // Whatever text the evaluation leaves, the variable gets a plain decimal number: "12abc" is
      // stored as 12, and text that does not begin with a number as 0.
      SetVariableValue(name, std::to_string(LenientNumber(value)));
      break;
    case DirectoryType:
      EvaluateTextValue(value);
      // EvaluateTextValue collapses backslashes only in its FullPathTo and plain text branches;
      // this pass also covers a directory that came from another function.
      CollapseBackslashes(value);
      SetVariableValue(name, value);
      break;
    case TextType:
    case LogicalType:
      EvaluateTextValue(value);
      SetVariableValue(name, value);
      break;
    case NoVariable:
      Fail(WrongVariableKindError);
  }
}

}  // namespace meridune

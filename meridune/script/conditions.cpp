#include "meridune/script/conditions.h"

#include <array>

#include "meridune/script/country_case.h"
#include "meridune/script/keyword_table.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"

namespace meridune {

std::uint16_t CommandInProgressFlags = 0;
std::uint8_t CompletionStatus = 0;
bool (*EvaluateConditionKeywordOf)(std::string text) = nullptr;
bool (*IsConditionKeywordOf)(std::string_view text) = nullptr;

namespace {

enum OperatorCode { NoOperator = 0, Equal = 1, LessOrEqual = 2, GreaterOrEqual = 3, Less = 4, Greater = 5, NotEqual = 6 };

OperatorCode OperatorCodeOf(std::string_view op) {
  static constexpr std::array<std::string_view, 6> kOperators = {"= ", "<= ", ">= ", "< ", "> ", "<> "};
  for (std::size_t i = 0; i < kOperators.size(); ++i)
    if (op == kOperators[i]) return static_cast<OperatorCode>(i + 1);
  return NoOperator;
}

// Digits with at most one leading '-'; the empty text counts, as it always has ("If x = 0" holds
// for an empty x). A lone '-' is text.
bool IsNumberText(std::string_view text) {
  if (!text.empty() && text[0] == '-') {
    text.remove_prefix(1);
    if (text.empty()) return false;
  }
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// -1, 0 or 1: the two numbers compared exactly, whatever their length, so that a long digit run
// or a negative number never compares as text or wraps.
int CompareNumbers(std::string_view a, std::string_view b) {
  auto split = [](std::string_view& t) {
    bool negative = !t.empty() && t[0] == '-';
    if (negative) t.remove_prefix(1);
    while (!t.empty() && t[0] == '0') t.remove_prefix(1);
    return negative && !t.empty();  // -0 is 0
  };
  const bool aNegative = split(a);
  const bool bNegative = split(b);
  if (aNegative != bNegative) return aNegative ? -1 : 1;
  int magnitude = a.size() != b.size() ? (a.size() < b.size() ? -1 : 1) : a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
  return aNegative ? -magnitude : magnitude;
}

// Case is set aside by the country's rules, as for the other comparisons.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  std::string upperText(text);
  std::string upperPart(part);
  UpperCaseString(upperText);
  UpperCaseString(upperPart);
  return upperText.find(upperPart) != std::string::npos;
}

std::size_t FindNoCase(std::string_view text, std::string_view word) {
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
    if (EqualsNoCase(text.substr(i, word.size()), word)) return i;
  return std::string_view::npos;
}

std::string Expanded(std::string_view text) {
  std::string copy(text);
  ExpandText(copy);
  TrimBlanks(copy);
  return copy;
}

// The operand as written, without the blanks around it: " FREESPACEONDRIVE C" names a keyword.
bool NamesOperand(std::string_view written) {
  std::string text(written);
  TrimBlanks(text);
  return IsOperandName(text);
}

// The two keywords whose own operands hold '='; a comparison would only compare their names.
bool TakesEqualsOperand(std::string_view text) {
  std::size_t start = SkipBlanks(text, 0);
  std::string_view word = text.substr(start, SkipWord(text, start) - start);
  return EqualsNoCase(word, "COMPLETIONSTATUS") || EqualsNoCase(word, "MEDIACLASSOF");
}

bool EvaluateBareCondition(std::string_view text) {
  if (!IsOperandName(text)) Fail(ArgumentNotValidError);
  std::string condition(text);
  // A keyword is tested as written: expanding first would replace value functions inside it
  // (INSTALLATIONDRIVE inside DETERMINEINSTALLATIONDRIVEINPROGRESS). Its operands are expanded
  // where they are read. Anything else (a variable holding a keyword) is expanded first.
  if (!IsConditionKeywordOf(text.substr(SkipBlanks(text, 0)))) ExpandText(condition);
  TrimBlanks(condition);
  return EvaluateConditionKeywordOf(condition);
}

}  // namespace

bool IsOperandName(std::string_view text) {
  // An empty word names nothing (a variable name matches on any prefix, so it would name all).
  if (text.empty()) return false;
  return GetVariableType(text) != NoVariable || IsKeywordName(text);
}

bool EvaluateComparison(std::string_view text) {
  std::size_t contains = FindNoCase(text, "contains");
  if (contains != std::string_view::npos && contains > 0 && IsBlank(text[contains - 1]) &&
      contains + 8 < text.size() && IsBlank(text[contains + 8])) {
    return CompareValues(Expanded(text.substr(0, contains)), "contains", Expanded(text.substr(contains + 8)));
  }
  std::size_t p = text.find_first_of("=<>");
  if (p == std::string_view::npos || TakesEqualsOperand(text)) return EvaluateBareCondition(text);
  std::size_t length = (p + 1 < text.size() && (text[p + 1] == '=' || text[p + 1] == '>')) ? 2 : 1;
  std::string op = std::string(text.substr(p, length)) + " ";
  std::string_view left = text.substr(0, p);
  std::string_view right = text.substr(p + length);
  if (!NamesOperand(left) && !NamesOperand(right)) Fail(ArgumentNotValidError);
  return CompareValues(Expanded(left), op, Expanded(right));
}

bool CompareValues(std::string_view left, std::string_view op, std::string_view right) {
  if (op == "contains") return ContainsNoCase(left, right);
  const OperatorCode code = OperatorCodeOf(op);
  if (code == NoOperator) Fail(UnknownOperatorError);
  if (left.size() > OperandLimit || right.size() > OperandLimit) Fail(TextTooLongError);
  std::string a(left);
  std::string b(right);
  if (!b.empty() && b[0] == '"') {
    std::size_t close = b.find('"', 1);
    b = b.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  CollapseBlanks(a);
  CollapseBlanks(b);
  UpperCaseString(a);
  UpperCaseString(b);
  if (b == "BLANKSTRING") b.clear();
  int order = 0;
  if (IsNumberText(a) && IsNumberText(right)) {
    order = CompareNumbers(a, b);
  } else {
    int c = a.compare(b);  // std::string compares as unsigned bytes
    order = c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  switch (code) {
    case Equal: return order == 0;
    case LessOrEqual: return order <= 0;
    case GreaterOrEqual: return order >= 0;
    case Less: return order < 0;
    case Greater: return order > 0;
    default: return order != 0;
  }
}

void TrimBlanks(std::string& text) {
  std::size_t start = SkipBlanks(text, 0);
  std::size_t end = text.size();
  while (end > start && IsBlank(text[end - 1])) --end;
  text = text.substr(start, end - start);
}

void CollapseBlanks(std::string& text) {
  TrimBlanks(text);
  std::string folded;
  for (char c : text) {
    if (IsBlank(c)) {
      if (folded.back() != ' ') folded += ' ';
    } else {
      folded += c;
    }
  }
  text = folded;
}

}  // namespace meridune

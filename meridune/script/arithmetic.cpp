#include "meridune/script/arithmetic.h"

#include <cstdint>
#include <string_view>

#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"

namespace meridune {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// An operand's text (an optional '-' and digits) as a wrapped 32-bit value. Unsigned arithmetic
// throughout, so that no step has undefined behaviour.
std::int32_t ReadOperand(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > OperandDigitLimit) Fail(ArithmeticSyntaxError);
  std::uint32_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) Fail(ArithmeticSyntaxError);
    value = value * 10u + static_cast<std::uint32_t>(c - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::int32_t Compute(std::int32_t left, char op, std::int32_t right) {
  const auto l = static_cast<std::uint32_t>(left);
  const auto r = static_cast<std::uint32_t>(right);
  switch (op) {
    case '*': return static_cast<std::int32_t>(l * r);
    case '+': return static_cast<std::int32_t>(l + r);
    case '-': return static_cast<std::int32_t>(l - r);
    default: break;
  }
  if (right == 0) Fail(DivisionByZeroError);
  // The one quotient outside the range wraps back to the smallest value.
  if (left == INT32_MIN && right == -1) return INT32_MIN;
  return left / right;
}

// Rewrites "left op right" around the operator at o into its result.
void PerformOperation(std::string& text, std::size_t o) {
  std::size_t start = o;
  while (start > 0 && IsDigit(text[start - 1])) --start;
  // An empty left operand is an error for every operator; for '-' it would otherwise rewrite
  // "--5" into itself for ever.
  if (start == o) Fail(ArithmeticSyntaxError);
  if (start > 0 && text[start - 1] == '-' && (start == 1 || IsOperator(text[start - 2]))) --start;
  std::size_t end = o + 1;
  if (end + 1 < text.size() && text[end] == '-' && IsDigit(text[end + 1])) ++end;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end == o + 1 || !IsDigit(text[end - 1])) Fail(ArithmeticSyntaxError);
  const std::string_view view(text);
  std::int32_t value = Compute(ReadOperand(view.substr(start, o - start)), text[o],
                               ReadOperand(view.substr(o + 1, end - o - 1)));
  text.replace(start, end - start, std::to_string(value));
}

// The next operator to perform, or npos: * and / first, leftmost first; a leading '-' is a sign.
std::size_t NextOperator(const std::string& text) {
  const std::size_t from = (!text.empty() && text[0] == '-') ? 1 : 0;
  std::size_t o = text.find_first_of("*/", from);
  return o != std::string::npos ? o : text.find_first_of("+-", from);
}

}  // namespace

std::int32_t EvaluateFlat(std::string& text) {
  std::string kept;
  for (char c : text)
    if (IsDigit(c) || IsOperator(c)) kept += c;
  if (!kept.empty() && kept[0] == '+') kept.erase(0, 1);
  if (kept.empty() || !(IsDigit(kept[0]) || kept[0] == '-')) Fail(ArithmeticSyntaxError);
  // Each operation takes away one operator that is not a sign, so there are at most as many
  // steps as characters; the bound makes sure of it.
  for (std::size_t steps = kept.size(), o = NextOperator(kept); o != std::string::npos; o = NextOperator(kept)) {
    if (steps-- == 0) Fail(ArithmeticSyntaxError);
    PerformOperation(kept, o);
  }
  std::int32_t value = ReadOperand(kept);
  text = std::to_string(value);
  return value;
}

std::int32_t EvaluateExpression(std::string& text) {
  for (std::size_t open = text.find('('); open != std::string::npos; open = text.find('(')) {
    std::size_t close = text.find(')');
    if (close == std::string::npos || close < open) Fail(ArithmeticSyntaxError);
    open = text.rfind('(', close);
    std::string group = text.substr(open + 1, close - open - 1);
    std::int32_t value = EvaluateFlat(group);
    text.replace(open, close - open + 1, std::to_string(value));
  }
  return EvaluateFlat(text);
}

}  // namespace meridune

#include "meridune/script/in_text_functions.h"

#include <algorithm>

#include "meridune/common/text_routines.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"

namespace meridune {
namespace {

constexpr std::string_view kPositionOf = "PositionOf";
constexpr std::string_view kSubStringOf = "SubStringOf";
constexpr int kBoundLimit = 500;

// The text in double quotes at p, without them; p moves past the closing one. False when no quote
// opens at p; script error 116 when none closes.
bool ReadQuoted(std::string_view text, std::size_t& p, std::string& out) {
  if (p >= text.size() || text[p] != '"') return false;
  std::size_t close = text.find('"', p + 1);
  if (close == std::string_view::npos) Fail(ArgumentNotValidError);
  out = text.substr(p + 1, close - p - 1);
  p = close + 1;
  return true;
}

// A text in double quotes as written, or one word, expanded.
std::string ReadOperand(std::string_view text, std::size_t& p) {
  std::string operand;
  if (!ReadQuoted(text, p, operand)) {
    std::size_t end = SkipWord(text, p);
    operand = text.substr(p, end - p);
    p = end;
    ExpandText(operand);
  }
  if (operand.empty()) Fail(ArgumentNotValidError);
  return operand;
}

// After white space: the word (any case) and white space, else script error 116.
void ExpectWord(std::string_view text, std::size_t& p, std::string_view word) {
  p = SkipBlanks(text, p);
  std::size_t end = p + word.size();
  if (!StartsWithNoCase(text.substr(p), word) || end >= text.size() || !IsBlank(text[end])) Fail(ArgumentNotValidError);
  p = SkipBlanks(text, end);
}

// BEGINNING, END or a decimal number, held to 1..500; many digits saturate.
int ReadBound(std::string_view text, std::size_t& p) {
  std::size_t end = SkipWord(text, p);
  std::string word(text.substr(p, end - p));
  p = end;
  ExpandText(word);
  if (StartsWithNoCase(word, "BEGINNING")) return 1;
  if (StartsWithNoCase(word, "END")) return kBoundLimit;
  if (word.empty()) Fail(ArgumentNotValidError);
  int bound = 0;
  for (char c : word) {
    if (c < '0' || c > '9') Fail(ArgumentNotValidError);
    bound = std::min(bound * 10 + (c - '0'), kBoundLimit);
  }
  return std::max(bound, 1);
}

std::string ReadSource(std::string_view text, std::size_t& p) {
  std::string source;
  if (!ReadQuoted(text, p, source)) {
    std::size_t from = FindTextNoCase(text.substr(p), "FROM");
    if (from == std::string_view::npos) Fail(ArgumentNotValidError);
    source = text.substr(p, from);
    p += from;
    TrimBlanks(source);  // only blanks before FROM can remain, after the skip at the start
    UpperCaseString(source);
  }
  ExpandText(source);
  return source;
}

}  // namespace

void (*EvaluateFullPathToOf)(std::string& text) = nullptr;
bool (*EvaluateLineFunctionOf)(std::string& text) = nullptr;
bool (*EvaluateLineNumberFunctionOf)(std::string_view text, std::int32_t& number) = nullptr;

std::int32_t EvaluatePositionOf(std::string_view text) {
  std::size_t p = SkipBlanks(text, std::min(kPositionOf.size(), text.size()));
  std::string part = ReadOperand(text, p);
  ExpectWord(text, p, "in");
  std::string whole = ReadOperand(text, p);
  UpperCaseString(part);
  UpperCaseString(whole);
  std::size_t at = whole.find(part);
  return at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

void EvaluateSubStringOf(std::string_view text, std::string& out) {
  out.clear();
  std::size_t p = SkipBlanks(text, std::min(kSubStringOf.size(), text.size()));
  std::string source = ReadSource(text, p);
  ExpectWord(text, p, "from");
  int start = ReadBound(text, p);
  ExpectWord(text, p, "to");
  int end = ReadBound(text, p);
  const int length = static_cast<int>(source.size());
  start = std::min(start, length);
  end = std::min(end, length);
  // An empty source leaves the start at 0: there is no character to begin with.
  if (length == 0 || start > end) return;
  out = source.substr(static_cast<std::size_t>(start - 1),
                      std::min<std::size_t>(static_cast<std::size_t>(end - start + 1), SubStringLimit));
}

void AssignSubStringToCommandLine(std::string_view text, int slot) {
  std::string piece;
  EvaluateSubStringOf(text, piece);
  if (piece.size() > CommandLineSlotLimit) piece.resize(CommandLineSlotLimit);
  CommandLineSlots[static_cast<std::size_t>(slot)] = piece;
}

}  // namespace meridune

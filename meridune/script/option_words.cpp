/*
 * Recognises option words in a statement's text. The phrase and number functions leave the text
 * alone and answer 0 when nothing fits, while ParseXyPosition raises a script error, so
 * IsXyPosition must be asked first. TakeTrailingWord is the one that shortens its text.
 */
#include "meridune/script/option_words.h"

#include "meridune/common/colour_names.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"

namespace meridune {

std::uint8_t CenterEnabled = 0;

namespace {

constexpr std::string_view kXyPrefix = "@xy(";

[[noreturn]] void BadPosition() { Fail(BadPositionError); }

// Keeps a position word from matching the start of a longer one: CENTERED is not taken as CENTER.
bool EndsTerm(std::string_view text, std::size_t p, char end) { return p >= text.size() || text[p] == end || IsBlank(text[p]); }

// One term of the position, from p up to and including its end character; p moves past it.
int ReadTerm(std::string_view text, std::size_t& p, char end, bool rowTerm) {
  p = SkipBlanks(text, p);
  int value = 0;
  std::string_view rest = text.substr(p);
  if (CenterEnabled && StartsWithNoCase(rest, "CENTER") && EndsTerm(text, p + 6, end)) {
    value = CenterPosition;
    p += 6;
  } else if (CenterEnabled && rowTerm && StartsWithNoCase(rest, "WHERENOW") && EndsTerm(text, p + 8, ')')) {
    value = WhereNowPosition;
    p += 8;
  } else {
    if (p >= text.size() || text[p] < '0' || text[p] > '9') BadPosition();
    value = text[p++] - '0';
    // At most two digits are taken, so value stays within 99. In 123 it becomes 12, and the 3 left
    // over fails the end character test below.
    if (p < text.size() && text[p] >= '0' && text[p] <= '9') value = value * 10 + (text[p++] - '0');
  }
  p = SkipBlanks(text, p);
  if (p >= text.size() || text[p] != end) BadPosition();
  ++p;
  return value;
}

bool IsPositionWord(int value) { return value == CenterPosition || value == WhereNowPosition; }

// The colour name of the table that text begins with (over the name's length, any case); 0 when
// none does.
std::size_t ColourNameLength(std::string_view text) {
  // The first match wins, so a name that begins another would hide it if it stood earlier in the
  // table.
  for (const ColourName& colour : ColourNameTable)
    if (StartsWithNoCase(text, std::string_view(colour.Name, colour.Length))) return colour.Length;
  return 0;
}

}  // namespace

bool IsXyPosition(std::string_view text) { return StartsWithNoCase(text, kXyPrefix); }

std::size_t ParseXyPosition(std::string_view text, int& column, int& row) {
  std::size_t comma = text.find(',', kXyPrefix.size());
  if (comma == std::string_view::npos) BadPosition();
  // For "@xy(10, 5)" p starts at 4, stands at 7 after the column's comma and at 10 after the row's
  // parenthesis, which is the length returned.
  std::size_t p = kXyPrefix.size();
  column = ReadTerm(text, p, ',', false);
  row = ReadTerm(text, p, ')', true);
  if (!IsPositionWord(column) && (column == 0 || column > 80)) BadPosition();
  if (!IsPositionWord(row) && (row == 0 || row > 25)) BadPosition();
  return p;
}

std::size_t ColourPhraseLength(std::string_view text) {
  std::size_t first = ColourNameLength(text);
  if (first == 0 || !StartsWithNoCase(text.substr(first), "On")) return 0;
  std::size_t second = ColourNameLength(text.substr(first + 2));
  if (second == 0) return 0;
  // WhiteOnBlue gives 5 + 2 + 4 = 11. A letter straight after it makes the result 0, so a longer
  // word is not cut in two.
  std::size_t length = first + 2 + second;
  return length == text.size() || IsBlank(text[length]) ? length : 0;
}

int ParseNumberWord(std::string_view text) {
  std::string word(text.substr(0, SkipWord(text, 0)));
  ExpandText(word);
  auto digit = [&](std::size_t i) { return i < word.size() && word[i] >= '0' && word[i] <= '9'; };
  if (!digit(0)) return 0;
  int value = 0;
  std::size_t p = 0;
  // A digit more after 3275 could pass 32767.
  for (; digit(p) && value <= 3275; ++p) value = value * 10 + (word[p] - '0');
  // For 32760 the loop stops at 3276 with the last 0 unread, so the word has not ended and the
  // result is 0. Expansion can bring in blanks, and then the digits before the first one count.
  bool wordEnds = p == word.size() || IsBlank(word[p]);
  return wordEnds && value < 32768 ? value : 0;
}

bool TakeTrailingWord(std::string& text, std::string_view word) {
  // Without this test the unsigned subtraction below would wrap round.
  if (text.size() < word.size()) return false;
  const std::size_t start = text.size() - word.size();
  if (!EqualsNoCase(std::string_view(text).substr(start), word)) return false;
  if (start > 0 && !IsBlank(text[start - 1])) return false;
  std::size_t cut = start;
  while (cut > 0 && IsBlank(text[cut - 1])) --cut;
  text.resize(cut);
  return true;
}

}  // namespace meridune

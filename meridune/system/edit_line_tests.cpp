/*
 * Recognises PATH, BUFFERS and FILES lines and splits word lists, so that callers compare
 * upper-case text only. The line tests take their line by value and fold that copy, leaving the
 * caller's text as it was. Nothing here keeps state between calls.
 */
#include "meridune/system/edit_line_tests.h"

#include "meridune/common/text_routines.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/common/script_text.h"

namespace meridune {

namespace {

// Blanks collapsed and upper-cased, as every line test sees a line.
std::string Folded(std::string line) {
  CollapseBlanks(line);
  UpperCaseString(line);
  return line;
}

bool BeginsWithEither(const std::string& line, std::string_view word) {
  const std::string tight = std::string(word) + "=", loose = std::string(word) + " =";
  return line.starts_with(tight) || line.starts_with(loose);
}

}  // namespace

std::vector<std::string> SplitWordList(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size() && words.size() < WordListLimit) {
    std::size_t end = text.find_first_of("(,)", start);
    if (end == std::string_view::npos) end = text.size();
    // A piece of blanks alone still has a length, so it is kept and trimmed to an empty word: "(
    // )" gives one empty word, "()" gives none.
    if (end > start) {
      std::string word(text.substr(start, end - start));
      TrimBlanks(word);
      StripQuotes(word);
      UpperCaseString(word);
      words.push_back(word);
    }
    start = end + 1;
  }
  return words;
}

bool IsPathLine(std::string line, bool configSys) {
  line = Folded(line);
  if (!line.empty() && line[0] == '@') {
    line.erase(0, 1);
    CollapseBlanks(line);
  }
  if (configSys && line.starts_with("SET PATH =")) return true;
  // The search starts at 9, just past the nine characters of "SET PATH=", so "SET PATH=A=B" is
  // refused.
  if (line.starts_with("SET PATH=")) return line.find('=', 9) == std::string::npos;
  return line.starts_with("PATH ") || line.starts_with("PATH=");
}

bool IsBuffersLine(std::string line) { return BeginsWithEither(Folded(line), "BUFFERS"); }

bool IsFilesLine(std::string line) { return BeginsWithEither(Folded(line), "FILES"); }

void CollapseSemicolons(std::string& text) { FoldRuns(text, ';'); }

}  // namespace meridune

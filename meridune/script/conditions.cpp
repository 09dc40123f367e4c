#include "meridune/script/conditions.h"

#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_text.h"

namespace meridune {

// The comparisons and condition keywords are not built yet: no condition can be decided, which is
// the error of a condition that is not understood.
bool EvaluateComparison(std::string_view) { ReportScriptError(116, ScriptPosition.CurrentLine + 1); }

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

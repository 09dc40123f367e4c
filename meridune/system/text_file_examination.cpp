#include "meridune/system/text_file_examination.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/system/edit_line_tests.h"
#include "meridune/system/modify_blocks.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

ExaminedTextFileRecord ExaminedTextFile;

namespace {

constexpr int kCannotReadMessage = 171;
constexpr std::int32_t kNumberLimit = std::numeric_limits<std::int32_t>::max();

enum class LineForm { kNone, kLineWith, kLineNumberWith, kLine, kSettingFor };

// The function word that begins text, and where its argument starts. Only the whole word counts,
// followed by white space (or, for the word-list forms, their opening parenthesis): "Lines copied"
// and "Linear" are ordinary text.
LineForm FormOf(std::string_view text, std::size_t& argument) {
  struct Word {
    std::string_view name;
    LineForm form;
    bool takesList;
  };
  static constexpr Word kWords[] = {
      {"LineWith", LineForm::kLineWith, true},
      {"LineNumberWith", LineForm::kLineNumberWith, true},
      {"Line", LineForm::kLine, false},
      {"SettingFor", LineForm::kSettingFor, false},
  };
  const std::size_t start = SkipBlanks(text, 0);
  for (const Word& w : kWords) {
    const std::string_view rest = text.substr(start);
    if (!StartsWithNoCase(rest, w.name) || rest.size() == w.name.size()) continue;
    const char next = rest[w.name.size()];
    if (IsBlank(next) || (w.takesList && next == '(')) {
      argument = SkipBlanks(text, start + w.name.size());
      return w.form;
    }
  }
  return LineForm::kNone;
}

void RequireExamined() {
  if (!ExaminedTextFile.Examined) Fail(NothingExaminedError);
}

void Rewind() { ExaminedTextFile.ReadPosition = 0; }

// As many bytes at the read position as the buffer holds.
std::size_t Fetch(std::span<std::uint8_t> buffer) {
  ExaminedTextFileRecord& f = ExaminedTextFile;
  if (f.InMemory) {
    if (f.ReadPosition >= f.MemoryCopy.size()) return 0;
    const std::size_t count = std::min(buffer.size(), f.MemoryCopy.size() - f.ReadPosition);
    std::copy_n(f.MemoryCopy.begin() + f.ReadPosition, count, buffer.begin());
    return count;
  }
  if (f.ReadPosition > static_cast<std::uint32_t>(kNumberLimit)) return 0;
  std::uint32_t position = 0;
  if (pc::dos::SeekFile(f.File, static_cast<std::int32_t>(f.ReadPosition), pc::dos::kSeekStart, position) != 0)
    return 0;
  std::size_t done = 0;
  if (pc::dos::ReadFile(f.File, buffer, done) != 0) return 0;
  return done;
}

// The decimal digits at the start of text, as far as they go below the 32-bit limit.
std::int32_t LeadingNumber(std::string_view text) {
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || n >= kNumberLimit) break;
    n = std::min<std::int64_t>(n * 10 + (c - '0'), kNumberLimit);
  }
  return static_cast<std::int32_t>(n);
}

std::string CollapsedUpper(std::string_view text) {
  std::string c(text);
  CollapseBlanks(c);
  UpperCaseString(c);
  return c;
}

// "Line n": empty when nothing is examined, n is not a number or is 0, or the file is shorter.
std::string LineN(std::string argument) {
  if (!ExaminedTextFile.Examined) return "";
  ExpandText(argument);
  std::int64_t n = 0;
  for (char c : argument) {
    if (c < '0' || c > '9') break;
    n = std::min<std::int64_t>(n * 10 + (c - '0'), std::numeric_limits<std::int64_t>::max() / 10);
  }
  std::string line;
  GetExaminedLine(line, n);
  CollapseBlanks(line);
  return line;
}

// The name of "SettingFor name": expanded, upper-cased, blanks collapsed; neither empty nor with "=".
std::string SettingName(std::string argument) {
  ExpandText(argument);
  std::string name = CollapsedUpper(argument);
  if (name.empty() || name.find('=') != std::string::npos) Fail(LineFunctionError);
  return name;
}

// The value of the last line that sets name ("NAME=..." or "NAME =..."), blanks after the "="
// skipped; false when no line does. DOS applies the last setting of a name, so both forms take the
// last one. The text form passes over lines that begin with REM.
bool LastSetting(const std::string& name, bool skipRemarks, std::string& value) {
  bool found = false;
  Rewind();
  while (const std::string* line = ReadExaminedLine()) {
    const std::string c = CollapsedUpper(*line);
    if (skipRemarks && c.starts_with("REM")) continue;
    if (!c.starts_with(name) || c.size() == name.size()) continue;
    const char after = c[name.size()];
    if ((after != '=' && after != ' ') || c.find('=') == std::string::npos) continue;
    const std::size_t equals = line->find('=');
    value = line->substr(SkipBlanks(*line, equals + 1));
    found = true;
  }
  return found;
}

// LineWith and LineNumberWith: the last line that matches the word list, its text (blanks
// collapsed) and its 1-based number; 0 when none does. The option words at the end are read
// without touching a running block; only IncludeDisabled matters here.
std::uint32_t LastMatchingLine(std::string argument, bool collapseWords, std::string& text) {
  const ModifyOptionWords options = TakeModifyOptions(argument);
  std::vector<std::string> words = SplitWordList(argument);
  // Expanded first, then upper-cased: a variable's value in lower case still matches.
  for (std::string& word : words) {
    ExpandText(word);
    UpperCaseString(word);
    if (collapseWords) CollapseBlanks(word);
  }
  std::uint32_t found = 0;
  text.clear();
  Rewind();
  for (std::uint32_t number = 1; const std::string* line = ReadExaminedLine(); ++number) {
    if (!LineMatchesWords(*line, words, options.IncludeDisabled)) continue;
    found = number;
    text = *line;
  }
  CollapseBlanks(text);
  return found;
}

}  // namespace

void ForgetTextFile() {
  ExaminedTextFileRecord& f = ExaminedTextFile;
  if (!f.Examined) return;
  pc::dos::CloseFile(f.File);
  f.LineCount = 0;
  f.MemoryCopy.clear();
  f.MemoryCopy.shrink_to_fit();
  f.InMemory = 0;
  f.Examined = 0;
}

void ExamineTextFile(std::string name) {
  ForgetTextFile();
  CollapseBackslashes(name);
  ExaminedTextFileRecord& f = ExaminedTextFile;
  pc::dos::Handle handle = 0;
  if (pc::dos::OpenFile(name, pc::dos::kOpenRead, handle) != 0) {
    AskContinueAfterWarning(MessageText(kCannotReadMessage, {name}), ScriptPosition.CurrentLine + 1);
    return;
  }
  f.File = handle;
  std::uint32_t size = 0;
  pc::dos::SeekFile(handle, 0, pc::dos::kSeekEnd, size);
  f.Size = size;
  if (size >= 1 && size <= kMemoryCopyLimit) {
    std::uint32_t start = 0;
    pc::dos::SeekFile(handle, 0, pc::dos::kSeekStart, start);
    f.MemoryCopy.assign(size, 0);
    std::size_t done = 0;
    pc::dos::ReadFile(handle, f.MemoryCopy, done);
    f.MemoryCopy.resize(done);
    f.InMemory = 1;
  }
  f.Examined = 1;
  Rewind();
  f.LineCount = 0;
  while (ReadExaminedLine())
    if (f.LineCount < std::numeric_limits<std::uint32_t>::max()) ++f.LineCount;
}

void HandleExamineTextFile() {
  if (!HasArgument(0)) Fail(FileWordsError);
  ExamineTextFile(std::string(ArgumentRest(0)));
}

void HandleForgetTextFile() { ForgetTextFile(); }

const std::string* ReadExaminedLine() {
  ExaminedTextFileRecord& f = ExaminedTextFile;
  // The line's 500 bytes and one more: the line feed of a carriage return at the 500th byte.
  std::array<std::uint8_t, kLineBufferSize + 1> buffer{};
  const std::size_t fetched = Fetch(buffer);
  if (fetched == 0) return nullptr;
  // A line holds at most 499 characters: its carriage return may be the 500th byte.
  const auto bytes = std::span(buffer).first(std::min(fetched, kLineBufferSize));
  const auto cr = std::find(bytes.begin(), bytes.end(), '\r');
  if (cr == bytes.end() && bytes.size() == kLineBufferSize) Fail(LineTooLongError);
  const auto counts = bytes.first(std::min(bytes.size(), kLineBufferSize - 1));
  // What follows a NUL is not part of the line, nor of the step to the next one.
  const auto end = std::find(counts.begin(), std::min(cr, counts.end()), '\0');
  f.LineBuffer.assign(counts.begin(), end);
  std::size_t step = f.LineBuffer.size() + 2;
  if (cr != bytes.end() && end == cr) {
    // Past the carriage return, and past the byte after it only when that is a line feed.
    const auto after = static_cast<std::size_t>(cr - bytes.begin()) + 1;
    step = after + (after < fetched && buffer[after] == '\n' ? 1 : 0);
  }
  f.ReadPosition += static_cast<std::uint32_t>(step);
  return &f.LineBuffer;
}

void GetExaminedLine(std::string& line, std::int64_t n) {
  line.clear();
  if (!ExaminedTextFile.Examined || n < 1) return;
  Rewind();
  for (std::int64_t i = 1; const std::string* read = ReadExaminedLine(); ++i) {
    if (i == n) {
      line = *read;
      return;
    }
  }
}

void FindPathLineNumber() {
  ExaminedTextFileRecord& f = ExaminedTextFile;
  f.PathLineNumber = 0;
  if (!f.Examined) return;
  Rewind();
  for (std::uint32_t number = 1; const std::string* line = ReadExaminedLine(); ++number)
    if (IsPathLine(*line, false)) f.PathLineNumber = number;
}

bool LineMatchesWords(std::string_view line, const std::vector<std::string>& words, bool includeDisabled) {
  const std::string c = CollapsedUpper(line);
  const auto first = std::find_if(words.begin(), words.end(), [](const std::string& w) { return !w.empty(); });
  if (first == words.end()) return false;
  if (!includeDisabled && !c.starts_with(*first)) return false;
  return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return c.find(w) != std::string::npos; });
}

bool EvaluateLineFunction(std::string& text) {
  std::size_t argument = 0;
  const LineForm form = FormOf(text, argument);
  switch (form) {
    case LineForm::kNone:
      return false;
    case LineForm::kLineWith:
      RequireExamined();
      LastMatchingLine(text.substr(argument), false, text);
      return true;
    case LineForm::kLine:
      text = LineN(text.substr(argument));
      return true;
    case LineForm::kLineNumberWith:
      RequireExamined();
      Fail(LineFunctionError);  // a number, not a text
    case LineForm::kSettingFor: {
      RequireExamined();
      const std::string name = SettingName(text.substr(argument));
      std::string value;
      text.clear();
      if (LastSetting(name, true, value)) {
        CollapseBlanks(value);
        ExpandText(value);
        text = value;
      }
      return true;
    }
  }
  return false;
}

bool EvaluateLineNumberFunction(std::string_view text, std::int32_t& number) {
  std::size_t argument = 0;
  const LineForm form = FormOf(text, argument);
  if (form == LineForm::kLineNumberWith) {
    RequireExamined();
    std::string line;
    number = static_cast<std::int32_t>(std::min<std::uint32_t>(
        LastMatchingLine(std::string(text.substr(argument)), true, line), static_cast<std::uint32_t>(kNumberLimit)));
    return true;
  }
  if (form != LineForm::kSettingFor) return false;
  RequireExamined();
  const std::string name = SettingName(std::string(text.substr(argument)));
  std::string value;
  number = LastSetting(name, false, value) ? LeadingNumber(value) : 0;
  return true;
}

}  // namespace meridune

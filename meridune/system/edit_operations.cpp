#include "meridune/system/edit_operations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "meridune/common/text_routines.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/text_expansion.h"
#include "meridune/system/edit_line_tests.h"
#include "meridune/system/edit_lines.h"
#include "meridune/machine/machine_queries.h"

namespace meridune {

namespace {

std::string Expanded(std::string_view rest) {
  std::string text(rest);
  ExpandText(text);
  return text;
}

std::string UpperCased(std::string text) {
  UpperCaseString(text);
  return text;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool IsEmptyLine(const EditLine* line) { return line->Text && *line->Text == "\n"; }

bool IsConfigSys() { return (SystemFileEditState.EditKind & PlannedConfigSys) != 0; }

enum class Place { Before, After };

// The one way a line is added: an end mark that is the target, or the neighbour on that side,
// takes the text instead of a new line, so no end mark is ever left inside the list.
EditLine* AddLine(EditLine* target, Place place, std::string text) {
  SystemFileEditStateRecord& s = SystemFileEditState;
  s.FileChanged = 1;
  s.NewFile = 0;
  EditLine* line = nullptr;
  if (!target) {
    line = AppendEditLine();
  } else if (!target->Text) {
    line = target;
  } else if (place == Place::Before) {
    line = target->Prev && !target->Prev->Text ? target->Prev : InsertEditLineBefore(target);
  } else if (target->Next) {
    line = !target->Next->Text ? target->Next : InsertEditLineBefore(target->Next);
  } else {
    line = AppendEditLine();
  }
  if (!EditList.SectionStart) EditList.SectionStart = line;
  line->Text = std::move(text);
  return line;
}

// "At Beginning" (true) or "At End" (false) at the end of text, which loses it; error 200 without.
bool TakePosition(std::string& text) {
  for (const auto& [phrase, beginning] : {std::pair{" At Beginning", true}, std::pair{" At End", false}}) {
    if (EndsWithNoCase(text, phrase)) {
      text.resize(text.size() - std::string_view(phrase).size());
      return beginning;
    }
  }
  Fail(LineFunctionError);
}

// Where a PATH line's directories begin: after its first '=', else after its first word.
std::size_t PathValueStart(const std::string& line) {
  const std::size_t equals = line.find('=');
  if (equals != std::string::npos) return equals + 1;
  return SkipBlanks(line, SkipWord(line, SkipBlanks(line, 0)));
}

// The same directory, whatever the case and with or without one trailing backslash.
bool SameDirectory(std::string_view a, std::string_view b) {
  auto bare = [](std::string_view d) {
    while (!d.empty() && IsBlank(d.front())) d.remove_prefix(1);
    while (!d.empty() && IsBlank(d.back())) d.remove_suffix(1);
    if (d.size() > 1 && d.back() == '\\') d.remove_suffix(1);
    return d;
  };
  return EqualsNoCase(bare(a), bare(b));
}

// The span of the PATH line's directory that is component; npos when it has none.
std::pair<std::size_t, std::size_t> FindComponent(const std::string& line, std::string_view component) {
  std::size_t start = PathValueStart(line);
  while (start <= line.size()) {
    std::size_t end = line.find_first_of(";\n", start);
    if (end == std::string::npos) end = line.size();
    if (SameDirectory(std::string_view(line).substr(start, end - start), component)) return {start, end - start};
    if (end >= line.size() || line[end] == '\n') break;
    start = end + 1;
  }
  return {std::string::npos, 0};
}

bool IsWarningLine(const EditLine* line) { return line && line->Text && *line->Text == PathLengthWarning; }

// An over-long PATH line gets one warning line beside it: before it, or after it when it is the
// list's last line.
void WarnIfTooLong(EditLine* pathLine) {
  if (pathLine->Text->size() <= SystemFileEditState.PathLimit) return;
  if (IsWarningLine(pathLine->Prev) || IsWarningLine(pathLine->Next)) return;
  AddLine(pathLine, pathLine->Next ? Place::Before : Place::After, std::string(PathLengthWarning));
}

// The section's lines from SectionStart up to (not including) the next header or the end mark.
template <typename Visit>
void ForEachSectionLine(Visit visit) {
  for (EditLine* line = EditList.SectionStart; line && !IsSectionHeader(line->Text); line = line->Next) visit(line);
}

// The decimal number at the start of text (after blanks), and where it ends.
long LeadingNumber(std::string_view text, std::size_t& end) {
  std::size_t p = SkipBlanks(text, 0);
  long value = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) value = std::min(value * 10 + (text[p] - '0'), 99999L);
  end = p;
  return value;
}

void RaiseCount(std::string_view rest, std::size_t digits, int low, int high, bool (*isLine)(std::string),
                const char* keyword, bool keepTail) {
  std::string a = Expanded(rest);
  TrimBlanks(a);
  auto digitAt = [&](std::size_t i) { return i < a.size() && a[i] >= '0' && a[i] <= '9'; };
  if (!digitAt(0)) Fail(CountSyntaxError);
  // Each further place up to the count's width is a digit or the end.
  for (std::size_t i = 1; i < digits && i < a.size(); ++i)
    if (!digitAt(i)) Fail(CountSyntaxError);
  std::size_t end = 0;
  long n = LeadingNumber(a.substr(0, digits), end);
  if (digitAt(digits) && end == digits) n = high;
  n = std::clamp<long>(n, low, high);

  bool found = false;
  ForEachSectionLine([&](EditLine* line) {
    if (!isLine(*line->Text)) return;
    found = true;
    std::string& text = *line->Text;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return;
    const std::size_t numberAt = SkipBlanks(text, equals + 1);
    std::size_t numberEnd = 0;
    const long value = LeadingNumber(std::string_view(text).substr(numberAt), numberEnd);
    if (value >= n) return;
    if (keepTail) {
      std::string tail = text.substr(numberAt + numberEnd);
      text = text.substr(0, numberAt) + " " + std::to_string(n) + tail;
      if (text.empty() || text.back() != '\n') text += '\n';
    } else {
      text = text.substr(0, equals + 1) + " " + std::to_string(n) + "\n";
    }
    SystemFileEditState.FileChanged = 1;
  });
  if (!found) AddLine(EditLineAt(32767), Place::Before, std::string(keyword) + " = " + std::to_string(n) + "\n");
}

}  // namespace

void AddOrChangeLineWith(std::string_view rest) {
  SystemFileEditStateRecord& s = SystemFileEditState;
  std::string a = Expanded(rest);
  const std::size_t close = a.find(')');
  const std::size_t open = close == std::string::npos ? close : a.find('"', close);
  const std::size_t last = open == std::string::npos ? open : a.rfind('"');
  if (last == std::string::npos || last <= open) Fail(LineFunctionError);
  const std::string newLine = a.substr(open + 1, last - open - 1);
  s.IncludeDisabled = EndsWithNoCase(a, " IncludeDisabled");
  if (s.IncludeDisabled) a.resize(a.size() - 16);
  const bool atBeginning = TakePosition(a);
  const std::size_t first = a.find('(');
  if (first == std::string::npos || first > close) Fail(LineFunctionError);
  const std::vector<std::string> words = SplitWordList(std::string_view(a).substr(first, close - first + 1));
  // An empty list, or an empty first word, would match every line of the section.
  if (words.empty() || words[0].empty()) Fail(LineFunctionError);

  bool replaced = false;
  ForEachSectionLine([&](EditLine* line) {
    std::string c = UpperCased(line->Text->substr(SkipBlanks(*line->Text, 0)));
    if (!s.IncludeDisabled && !c.starts_with(words[0])) return;
    for (const std::string& word : words)
      if (c.find(word) == std::string::npos) return;
    line->Text = newLine + "\n";
    replaced = true;
  });
  if (replaced) {
    s.FileChanged = 1;
    return;
  }
  if (atBeginning) {
    AddLine(EditLineAt(1), Place::Before, newLine + "\n");
    return;
  }
  EditLine* end = EditLineAt(-1);
  // After the section's last line with text: before the empty lines that end it, or before the
  // next section's header, never above the section's start.
  if (IsSectionHeader(end->Text) ? end->Text.has_value() : (IsEmptyLine(end) && end->Prev)) {
    while (end != EditList.SectionStart && end->Prev && IsEmptyLine(end->Prev)) end = end->Prev;
    AddLine(end, Place::Before, newLine + "\n");
  } else {
    AddLine(end, Place::After, newLine + "\n");
  }
}

void AddPathComponent(std::string_view rest) {
  std::string a = Expanded(rest);
  const bool atBeginning = TakePosition(a);
  const std::size_t at = FindTextNoCase(a, " at");
  if (at != std::string::npos) Fail(LineFunctionError);
  std::string component = a;
  CollapseBackslashes(component);
  CollapseSemicolons(component);
  component.erase(0, std::min(component.find_first_not_of("; \t"), component.size()));
  TrimBlanks(component);

  // From the section's last line back to its start; in a sectioned file the walk begins on the
  // line before the next header.
  EditLine* line = EditList.SectionStart;
  while (line && line->Next && !IsSectionHeader(line->Text)) line = line->Next;
  if (line && IsSectionHeader(line->Text) && line != EditList.SectionStart) line = line->Prev;
  bool anyPathLine = false;
  for (; line && !IsSectionHeader(line->Text); line = line->Prev) {
    if (!IsPathLine(*line->Text, IsConfigSys())) continue;
    anyPathLine = true;
    std::string& text = *line->Text;
    if (FindComponent(text, component).first != std::string::npos) continue;
    if (atBeginning) {
      std::string insert = component + ";";
      CollapseSemicolons(insert);
      std::size_t p = text.find('=');
      if (p != std::string::npos) {
        p = p + 1 < text.size() && text[p + 1] == ' ' ? p + 2 : p + 1;
      } else {
        p = PathValueStart(text);
      }
      text.insert(p, insert);
    } else {
      if (!text.empty() && text.back() == '\n') text.pop_back();
      text += ";" + component + "\n";
    }
    CollapseSemicolons(text);
    SystemFileEditState.FileChanged = 1;
    WarnIfTooLong(line);
    return;
  }
  if (anyPathLine) return;
  std::string masterPath;
  GetMasterEnvironmentValue("PATH=", masterPath);
  std::string pathLine = "PATH=" + masterPath + ";" + component + "\n";
  CollapseSemicolons(pathLine);
  if (pathLine.size() > SystemFileEditState.PathLimit) AddLine(EditList.Tail, Place::After, std::string(PathLengthWarning));
  AddLine(EditList.Tail, Place::After, pathLine);
}

void DeletePathComponent(std::string_view rest) {
  std::string component = Expanded(rest);
  CollapseBlanks(component);
  CollapseBackslashes(component);
  std::erase(component, ';');
  if (component.empty()) return;
  ForEachSectionLine([&](EditLine* line) {
    std::string& text = *line->Text;
    if (!IsPathLine(text, IsConfigSys())) return;
    const auto [start, length] = FindComponent(text, component);
    if (start == std::string::npos) return;
    text.erase(start, length);
    CollapseSemicolons(text);
    SystemFileEditState.FileChanged = 1;
  });
}

void InsertAtLine(std::string_view rest) {
  const std::string a = Expanded(rest);
  std::size_t p = SkipBlanks(a, 0);
  std::int16_t n = 0;
  if (StartsWithNoCase(std::string_view(a).substr(p), "end")) {
    n = -1;
    p += 3;
  } else if (StartsWithNoCase(std::string_view(a).substr(p), "beginning")) {
    n = 1;
    p += 9;
  } else {
    if (p >= a.size()) Fail(LineFunctionError);
    std::size_t end = 0;
    n = static_cast<std::int16_t>(std::min(LeadingNumber(std::string_view(a).substr(p), end), 32767L));
    // Past the number and the one character after it, when there is one.
    p = std::min(SkipWord(a, p) + 1, a.size());
    if (n == 0) n = 1;
  }
  std::string text = a.substr(SkipBlanks(a, p));
  StripQuotes(text);

  EditLine* line = EditList.SectionStart;
  bool reached = true;
  for (int moved = 0; line && moved < (n < 0 ? 65535 : n - 1); ++moved) {
    if (!line->Next || IsSectionHeader(line->Text)) {
      reached = false;
      break;
    }
    line = line->Next;
  }
  if (n < 0) reached = false;
  const bool before = reached || !line || IsSectionHeader(line->Text);
  AddLine(line, before ? Place::Before : Place::After, text + "\n");
}

void DeleteLine(std::string_view rest) {
  const std::string a = Expanded(rest);
  if (SkipBlanks(a, 0) >= a.size()) Fail(LineFunctionError);
  std::size_t end = 0;
  const long n = LeadingNumber(a, end);
  if (n == 0) Fail(LineNumberError);
  EditLine* line = EditLineAt(static_cast<std::int16_t>(std::min(n, 32767L)));
  if (!line || !line->Text || IsSectionHeader(line->Text)) return;
  // The section keeps a start that is a line of it: its last line becomes an end mark instead.
  if (line == EditList.SectionStart && !line->Next) {
    line->Text.reset();
  } else {
    UnlinkEditLine(line);
  }
  SystemFileEditState.FileChanged = 1;
}

void SetBuffersToAtLeast(std::string_view rest) { RaiseCount(rest, 2, 1, 99, IsBuffersLine, "BUFFERS", true); }

void SetFilesToAtLeast(std::string_view rest) { RaiseCount(rest, 3, 8, 255, IsFilesLine, "FILES", false); }

void InSection(std::string_view rest) {
  SystemFileEditStateRecord& s = SystemFileEditState;
  const std::string a = Expanded(rest);
  const std::size_t open = a.find('['), close = a.find(']', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) Fail(SectionSyntaxError);
  if (close == open + 1) {
    EditList.SectionStart = EditList.Head;
    s.SectionName.clear();
    return;
  }
  s.SectionName = a.substr(open, close - open + 1);
  for (EditLine* line = EditList.Head; line; line = line->Next) {
    if (!line->Text) continue;
    if (!StartsWithNoCase(std::string_view(*line->Text).substr(SkipBlanks(*line->Text, 0)), s.SectionName)) continue;
    // A header that ends the file gets an empty section after it.
    EditList.SectionStart = line->Next ? line->Next : AppendEditLine();
    return;
  }
  // No such section: it is made at the end of the file, empty, for the lines that follow; the
  // header alone is no change.
  const std::uint8_t changed = s.FileChanged;
  AddLine(EditList.Tail, Place::After, s.SectionName + "\n");
  s.FileChanged = changed;
  EditList.SectionStart = AppendEditLine();
}

void Replace(std::string_view rest) {
  // WITH is a word of its own: a blank before it, and a blank or the end after it.
  std::size_t with = std::string::npos;
  for (std::size_t from = 0; from < rest.size(); ++from) {
    const std::size_t p = FindTextNoCase(rest.substr(from), "WITH");
    if (p == std::string::npos) break;
    from += p;
    if (from > 0 && IsBlank(rest[from - 1]) && (from + 4 >= rest.size() || IsBlank(rest[from + 4]))) {
      with = from;
      break;
    }
  }
  if (with == std::string::npos) Fail(LineFunctionError);
  std::string oldText(rest.substr(0, with)), newText(rest.substr(std::min(with + 4, rest.size())));
  TrimBlanks(oldText);
  TrimBlanks(newText);
  StripQuotes(oldText);
  StripQuotes(newText);
  ExpandText(oldText);
  ExpandText(newText);
  UpperCaseString(oldText);
  if (oldText.empty()) Fail(LineFunctionError);
  for (EditLine* line = EditList.SectionStart; line; line = line->Next) {
    if (!line->Text) continue;
    const std::size_t at = UpperCased(*line->Text).find(oldText);
    if (at == std::string::npos) continue;
    line->Text->replace(at, oldText.size(), newText);
    SystemFileEditState.FileChanged = 1;
  }
}

}  // namespace meridune

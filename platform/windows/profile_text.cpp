#include "platform/windows/profile_text.h"

#include <optional>
#include <vector>

#include "platform/dos/ascii_text.h"
#include "platform/windows/names.h"

namespace pc::windows {
namespace {

using pc::dos::IsBlank;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool HoldsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// One line of the file: its text without the line end, and where its line end stops.
struct TextLine {
  size_t start = 0;
  size_t length = 0;
  size_t end = 0;  // one past the LF, or the end of the text for an unterminated last line
};

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    TextLine line;
    line.start = start;
    if (lf == text.npos) {
      line.length = text.size() - start;
      line.end = text.size();
    } else {
      line.length = lf - start;
      if (line.length > 0 && text[lf - 1] == '\r') --line.length;
      line.end = lf + 1;
    }
    lines.push_back(line);
    start = line.end;
  }
  return lines;
}

// The trimmed name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  size_t close = trimmed.find(']');
  if (close == trimmed.npos) return std::nullopt;
  return Trim(trimmed.substr(1, close - 1));
}

// Where the "=" of a key line stands. A comment holding "=" is a key line too, as for the programs
// that read these files: its key simply begins with ";".
std::optional<size_t> KeyEquals(std::string_view line) {
  size_t equals = line.find('=');
  if (equals == line.npos) return std::nullopt;
  return equals;
}

bool IsBlankLine(std::string_view line) { return Trim(line).empty(); }

// Puts a line end after the line that stops at `at` when it has none; returns where the next
// line begins.
size_t EndLine(std::string& text, size_t at) {
  if (at == 0 || text[at - 1] == '\n') return at;
  text.insert(at, "\r\n");
  return at + 2;
}

}  // namespace

std::string_view TrimProfileName(std::string_view name) { return Trim(name); }

bool SetProfileString(std::string& text, std::string_view section, std::string_view key,
                      std::string_view value) {
  if (HoldsLineEnd(section) || HoldsLineEnd(key) || HoldsLineEnd(value)) return false;
  section = Trim(section);
  key = Trim(key);
  if (section.empty() || key.empty()) return false;
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);

  // A Ctrl-Z at the very end marks the end of a DOS text: an edit goes before it and drops it; a
  // write that changes nothing leaves it.
  const bool endMark = !text.empty() && text.back() == '\x1a';
  if (endMark) text.pop_back();

  std::string_view all = text;
  std::vector<TextLine> lines = SplitLines(all);
  auto lineText = [&](const TextLine& line) { return all.substr(line.start, line.length); };

  std::optional<size_t> header;
  for (size_t n = 0; n < lines.size() && !header; ++n) {
    std::optional<std::string_view> name = SectionName(lineText(lines[n]));
    if (name && SameName(*name, section)) header = n;
  }
  if (!header) {
    // A blank line parts the new section from the one before it.
    bool separate = !lines.empty() && !IsBlankLine(lineText(lines.back()));
    EndLine(text, text.size());
    if (separate) text += "\r\n";
    text += "[";
    text += section;
    text += "]\r\n";
    text += key;
    text += "=";
    text += value;
    text += "\r\n";
    return true;
  }

  size_t lastNonBlank = *header;
  for (size_t i = *header + 1; i < lines.size(); ++i) {
    std::string_view line = lineText(lines[i]);
    if (SectionName(line)) break;
    if (!IsBlankLine(line)) lastNonBlank = i;
    std::optional<size_t> equals = KeyEquals(line);
    if (!equals || !SameName(Trim(line.substr(0, *equals)), key)) continue;
    if (line.substr(*equals + 1) == value) {
      if (endMark) text += '\x1a';
      return true;
    }
    size_t valueStart = lines[i].start + *equals + 1;
    std::string replaced(value);
    replaced += "\r\n";
    text.replace(valueStart, lines[i].end - valueStart, replaced);
    return true;
  }
  size_t at = EndLine(text, lines[lastNonBlank].end);
  std::string added(key);
  added += "=";
  added += value;
  added += "\r\n";
  text.insert(at, added);
  return true;
}

}  // namespace pc::windows

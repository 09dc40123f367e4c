/*
 * Supplies the line tests and line-end handling that the rules share. The view-returning functions
 * narrow the caller's text without copying it, so that text must outlive the result.
 */
#include "tools/bootmend/line_text.h"

namespace bootmend {

std::string_view WithoutLineEnd(std::string_view line) {
  if (HasLineEnd(line)) line.remove_suffix(1);
  return line;
}

std::string WithLineEnd(std::string_view line) {
  std::string text(line);
  if (!HasLineEnd(line)) text += '\n';
  return text;
}

// The empty check comes first because back() on an empty view is undefined.
bool HasLineEnd(std::string_view line) { return !line.empty() && line.back() == '\n'; }

std::string TestText(std::string_view line) { return pc::dos::UpperCase(WithoutLineEnd(line)); }

std::string_view TrimLeading(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeading(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

bool BeginsWith(std::string_view text, std::string_view word) {
  return TrimLeading(text).starts_with(word);
}

// The comparison is case-sensitive, so an upper-case word needs text from TestText. PATH matches
// "PATH=C:\DOS", "PATH C:\DOS" and a bare "PATH".
bool BeginsWithWord(std::string_view text, std::string_view word) {
  std::string_view rest = TrimLeading(text);
  if (!rest.starts_with(word)) return false;
  rest.remove_prefix(word.size());
  return rest.empty() || IsBlank(rest.front()) || rest.front() == '=' || rest.front() == ';';
}

}  // namespace bootmend

#include "platform/dos/shell/command_line.h"

#include <array>

namespace pc::dos::shell {
namespace {

// Characters that end a file name after a redirection sign.
bool EndsRedirectName(char c) {
  return IsBlank(c) || c == '<' || c == '>' || c == '|' || c == ',' || c == ';' || c == '=';
}
// Characters that end the command word.
bool EndsCommandWord(char c) {
  return IsBlank(c) || c == ',' || c == ';' || c == '=' || c == '+' || c == '/' || c == '"' ||
         c == '<' || c == '>' || c == '|';
}

// Internal commands that DOS accepts glued to a path: "cd..", "md\x", "type\a.txt".
constexpr std::array kGluedCommands = {"CD", "CHDIR", "MD", "MKDIR", "RD", "RMDIR", "DIR",
                                       "TYPE", "DEL", "ERASE", "COPY", "ECHO"};

}  // namespace

ParseResult ParseCommandLine(std::string_view line, CommandLine& out) {
  out = CommandLine{};
  // First take the redirections out; what remains is the command and its tail.
  std::string rest;
  bool quoted = false;
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '<' && c != '>' && c != '|')) {
      if (c != '\r' && c != '\n') rest += c;
      ++i;
      continue;
    }
    if (c == '|') return ParseResult::kPipe;
    bool isInput = c == '<';
    bool append = !isInput && i + 1 < line.size() && line[i + 1] == '>';
    i += append ? 2 : 1;
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !EndsRedirectName(line[i])) ++i;
    if (i == start) return ParseResult::kMissingFileName;
    std::string name(line.substr(start, i - start));
    if (isInput) {
      out.input = name;
    } else {
      out.output = name;
      out.append = append;
    }
  }
  // Separators before the command word are skipped, as DOS skips them.
  size_t i = 0;
  while (i < rest.size() && (IsBlank(rest[i]) || rest[i] == '@' || rest[i] == ',' ||
                             rest[i] == ';' || rest[i] == '=')) {
    ++i;
  }
  if (i == rest.size()) return ParseResult::kEmpty;
  size_t start = i;
  while (i < rest.size() && !EndsCommandWord(rest[i])) ++i;
  // A word that begins with a sign ("/x", "+x") is that sign and what follows, up to a blank:
  // no command has such a name, so it is reported as unknown.
  if (i == start) {
    while (i < rest.size() && !IsBlank(rest[i])) ++i;
  }
  out.word = rest.substr(start, i - start);
  for (const char* name : kGluedCommands) {
    std::string_view n(name);
    if (out.word.size() > n.size() && SameTextIgnoringCase(out.word.substr(0, n.size()), n) &&
        (out.word[n.size()] == '.' || out.word[n.size()] == '\\')) {
      i = start + n.size();
      out.word.resize(n.size());
      break;
    }
  }
  out.tail = rest.substr(i);
  while (!out.tail.empty() && IsBlank(out.tail.back())) out.tail.pop_back();
  return ParseResult::kOk;
}

std::vector<std::string> CommandWords(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (char c : tail) {
    if (IsBlank(c) || c == ',' || c == ';' || c == '=') {
      flush();
    } else if (c == '/') {
      flush();
      word += c;
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

std::string ApplyNameMask(std::string_view sourceName, std::string_view mask) {
  auto split = [](std::string_view n, std::string_view& base, std::string_view& ext) {
    size_t dot = n.rfind('.');
    base = dot == std::string_view::npos ? n : n.substr(0, dot);
    ext = dot == std::string_view::npos ? std::string_view() : n.substr(dot + 1);
  };
  std::string_view srcBase, srcExt, maskBase, maskExt;
  split(sourceName, srcBase, srcExt);
  split(mask, maskBase, maskExt);
  bool maskHasDot = mask.find('.') != std::string_view::npos;
  auto field = [](std::string_view src, std::string_view m) {
    std::string out;
    for (size_t i = 0; i < m.size(); ++i) {
      if (m[i] == '*') {
        if (i < src.size()) out += src.substr(i);
        break;
      }
      if (m[i] == '?') {
        if (i < src.size()) out += src[i];
      } else {
        out += m[i];
      }
    }
    return out;
  };
  std::string name = field(srcBase, maskBase);
  std::string ext = maskHasDot ? field(srcExt, maskExt) : std::string();
  if (!ext.empty()) name += "." + ext;
  return name;
}

}  // namespace pc::dos::shell

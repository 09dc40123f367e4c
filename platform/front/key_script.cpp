/*
 * Parses key scripts and plays them back. LoadKeyScript reads a file whole and hands it to
 * ParseKeyScript, which turns its lines into items through ParseLine and KeyWords and stops at the
 * first fault. Playback moves script.next forward through the items: TypeScriptAhead takes a run
 * of ahead items, while ReleaseScriptKey works through disk changes and keys until one answers the
 * wait. Both share that index, so an item is used once per parse.
 */
#include "platform/front/key_script.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/bios/cp437.h"
#include "platform/bios/keyboard.h"
#include "platform/front/key_names.h"

namespace pc::front {
namespace {

// The result is a view into the caller's text, which must outlive it. Trimming also removes the
// '\r' of lines that end in CR LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Cuts the comment off a line; a '#' inside quotes belongs to the text.
std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // An escaped character is stepped over, so in "a\"#b" the inner quote does not end the text
    // and the '#' stays part of it.
    if (quoted && line[i] == '\\' && i + 1 < line.size()) {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == '#' && !quoted) {
      return line.substr(0, i);
    }
  }
  return line;
}

// One key item or a quoted text into words; false with why in error.
bool KeyWords(std::string_view item, std::vector<uint16_t>* words, std::string* error) {
  // Reached by "ahead" with nothing after it; blank lines are skipped before parsing.
  if (item.empty()) {
    *error = "a key is missing";
    return false;
  }
  if (item.front() == '"') {
    // The size test catches a lone quote, which is both the first and the last character.
    if (item.size() < 2 || item.back() != '"') {
      *error = "the text has no closing quote";
      return false;
    }
    std::string text;
    std::string_view inner = item.substr(1, item.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
      // A backslash is dropped only before a quote or another backslash, so the one in
      // "C:\MERIDUNE" is typed as it stands.
      if (inner[i] == '\\' && i + 1 < inner.size() && (inner[i + 1] == '"' || inner[i + 1] == '\\')) ++i;
      else if (inner[i] == '"') {
        *error = "a quote inside the text must be written \\\"";
        return false;
      }
      text += inner[i];
    }
    // Converted first, so that a character of several UTF-8 bytes becomes one key and not several.
    for (char ch : pc::bios::Utf8ToCp437(text)) words->push_back(KeyWordForChar(static_cast<uint8_t>(ch)));
    if (text.empty()) {
      *error = "the text is empty";
      return false;
    }
    return true;
  }
  // Length is judged after the conversion, so a single accented letter counts as one character
  // although UTF-8 spends two bytes on it. A lone character types itself and is not looked up as a
  // name.
  std::string bytes = pc::bios::Utf8ToCp437(item);
  if (bytes.size() == 1 && item.find(' ') == std::string_view::npos) {
    words->push_back(KeyWordForChar(static_cast<uint8_t>(bytes[0])));
    return true;
  }
  auto word = KeyWordForName(item);
  if (!word) {
    *error = "unknown key \"" + std::string(item) + "\"";
    return false;
  }
  words->push_back(*word);
  return true;
}

// Takes "a", "A" or "A:" and stores 'A'; on failure the drive is left as it was.
bool ParseDrive(std::string_view text, char* drive) {
  if (text.size() == 2 && text[1] == ':') text.remove_suffix(1);
  if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  *drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return true;
}

// Expects a trimmed line that is not empty. The first word is lowered to recognise insert, eject
// and ahead in any case.
bool ParseLine(std::string_view line, int lineNumber, KeyScript* script, std::string* error) {
  size_t space = line.find_first_of(" \t");
  std::string first(line.substr(0, space));
  for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
  ScriptItem item;
  item.line = lineNumber;
  if (first == "insert" || first == "eject") {
    std::string_view driveText = rest.substr(0, rest.find_first_of(" \t"));
    std::string_view number = Trim(rest.substr(driveText.size()));
    if (!ParseDrive(driveText, &item.change.drive)) {
      *error = first + " needs a drive letter";
      return false;
    }
    if (first == "insert") {
      int disk = 0;
      for (char c : number) {
        // Testing before the next digit is added keeps the number from overflowing: 9999 passes,
        // while 10000 stops at 1000 and is refused. A stray character, as in "2x", also sets 0,
        // which fails the test below.
        if (!std::isdigit(static_cast<unsigned char>(c)) || disk > 999) {
          disk = 0;
          break;
        }
        disk = disk * 10 + (c - '0');
      }
      if (disk < 1) {
        *error = "insert needs a drive letter and a disk number from 1";
        return false;
      }
      item.change.disk = disk;
    } else if (!number.empty()) {
      *error = "eject takes only a drive letter";
      return false;
    }
    // After eject, change.disk still holds the value DiskChange starts with.
    item.kind = ScriptItemKind::kDiskChange;
    script->items.push_back(item);
    return true;
  }
  std::vector<uint16_t> words;
  bool ahead = first == "ahead";
  // A plain key gets the whole line, not the lowered first word, so 'Y' stays a capital and quoted
  // text keeps its spaces.
  if (!KeyWords(ahead ? rest : line, &words, error)) return false;
  item.kind = ahead ? ScriptItemKind::kAhead : ScriptItemKind::kKey;
  // A text becomes one item per character, so its keys are released at separate waits.
  for (uint16_t word : words) {
    item.word = word;
    script->items.push_back(item);
  }
  return true;
}

}  // namespace

// After a fault the items read before it are still in the script, so callers must go by the
// result.
bool ParseKeyScript(std::string_view text, std::string_view fileName, KeyScript* script,
                    std::string* error) {
  script->fileName = std::string(fileName);
  script->items.clear();
  script->next = 0;
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    std::string_view line = Trim(StripComment(text.substr(start, end - start)));
    std::string why;
    if (!line.empty() && !ParseLine(line, lineNumber, script, &why)) {
      *error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    // On the last line end is text.size(), so start passes it and the loop ends, with or without a
    // final newline.
    start = end + 1;
  }
  return true;
}

bool LoadKeyScript(const std::string& path, KeyScript* script, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot read the key script";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseKeyScript(text.str(), path, script, error);
}

// Stops at the first item of another kind. An ahead key behind a disk change is therefore left to
// ReleaseScriptKey.
void TypeScriptAhead(KeyScript& script) {
  while (script.next < script.items.size() && script.items[script.next].kind == ScriptItemKind::kAhead)
    pc::bios::TypeKey(script.items[script.next++].word);
}

bool ReleaseScriptKey(KeyScript& script, void (*warn)(const std::string&)) {
  while (script.next < script.items.size()) {
    // The index moves on before the item is acted on, so a disk change that fails is reported once
    // and not tried again.
    const ScriptItem& item = script.items[script.next++];
    switch (item.kind) {
      case ScriptItemKind::kDiskChange: {
        std::string why = ChangeDisk(item.change);
        if (!why.empty())
          warn(script.fileName + ":" + std::to_string(item.line) + ": " + why);
        break;
      }
      case ScriptItemKind::kAhead:
        pc::bios::TypeKey(item.word);
        // The program finds it waiting and reads it: that answers this wait.
        if (pc::bios::TypeAheadCount() > 0) return true;
        break;
      case ScriptItemKind::kKey:
        pc::bios::TypeKey(item.word);
        // With the items y, ahead Space, Enter, one wait types y and Space together, and Enter
        // stays for a later wait.
        TypeScriptAhead(script);
        return true;
    }
  }
  return false;
}

}  // namespace pc::front

/*
 * Shows a text file in a scrolling box for one script line: the file name first, then style,
 * position, MaxXY and UseHeader options in any order. The handler parses the options before it
 * touches the file, then reads the file whole, breaks it into display lines and hands these to
 * ShowScrollingList. Position, style and width go along as arguments, while the row limit and
 * header travel through WindowingState. Malformed options end in Fail; an unreadable or oversized
 * file only warns.
 */
#include "meridune/system/browse_file.h"

#include <algorithm>
#include <span>

#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/message_text.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/interpreter.h"
#include "meridune/system/file_commands.h"
#include "platform/dos/dos.h"
#include "platform/dos/scoped_handle.h"

namespace meridune {

namespace {

constexpr std::size_t MinimumWidth = 20;
constexpr int MinimumRows = 5;
constexpr int MaximumRows = 25;
constexpr std::size_t HeaderLimit = 80;
constexpr std::size_t BreakSearch = 15;  // positions searched below width + 1

void Warn(int message, std::string_view text = {}) {
  AskContinueAfterWarning(MessageText(message, {text}), ScriptPosition.CurrentLine + 1);
}

// One or two digits at p; p moves past them.
int TwoDigits(std::string_view text, std::size_t& p) {
  // At least one digit is required and a third is left at p, so 123 yields 12 and the caller then
  // fails on the 3 where it expects its comma or bracket.
  if (p >= text.size() || text[p] < '0' || text[p] > '9') Fail(ArgumentNotValidError);
  int value = text[p++] - '0';
  if (p < text.size() && text[p] >= '0' && text[p] <= '9') value = value * 10 + (text[p++] - '0');
  return value;
}

// "MaxXY(cols,rows)" at p: anything malformed is error 116.
void ReadMaxXy(std::string_view text, std::size_t& p, std::size_t& width, std::size_t widest) {
  p += 6;
  const int columns = TwoDigits(text, p);
  if (p >= text.size() || text[p] != ',') Fail(ArgumentNotValidError);
  ++p;
  const int rows = TwoDigits(text, p);
  if (p >= text.size() || text[p] != ')') Fail(ArgumentNotValidError);
  ++p;
  // Out-of-range numbers are pulled in rather than refused: MaxXY(5,40) gives 20 columns and 25
  // rows. Blanks inside the brackets are not skipped, so MaxXY(60, 10) fails.
  width = std::clamp<std::size_t>(static_cast<std::size_t>(columns), MinimumWidth, widest);
  WindowingState.MaxRows = std::clamp(rows, MinimumRows, MaximumRows);
}

// "UseHeader BlankString" or "UseHeader "text"" at p.
void ReadHeader(std::string_view text, std::size_t& p) {
  p = SkipBlanks(text, p + 9);
  if (StartsWithNoCase(text.substr(p), "BlankString")) {
    WindowingState.PendingHeader.clear();
    p = SkipWord(text, p);
    return;
  }
  if (p >= text.size() || text[p] != '"') Fail(HeaderQuoteError);
  const std::size_t close = text.find('"', p + 1);
  if (close == std::string_view::npos) Fail(HeaderQuoteError);
  std::string header(text.substr(p + 1, close - p - 1));
  ExpandText(header);
  // The cut comes after expansion, so the 80 characters count the expanded text, not the text as
  // written in the script.
  header.resize(std::min(header.size(), HeaderLimit));
  WindowingState.PendingHeader = header;
  p = SkipWord(text, close);
}

std::optional<std::string> ReadBrowsedFile(const std::string& path) {
  pc::dos::ScopedHandle file;
  if (file.Open(path, pc::dos::kOpenRead) != pc::dos::kOk) return std::nullopt;
  std::uint32_t size = 0, start = 0;
  pc::dos::SeekFile(file.handle(), 0, pc::dos::kSeekEnd, size);
  if (size >= BrowseFileLimit) return std::nullopt;
  // Measuring the size left the file pointer at the end; without this seek the read would get
  // nothing and count as short.
  pc::dos::SeekFile(file.handle(), 0, pc::dos::kSeekStart, start);
  std::string bytes(size, '\0');
  std::size_t got = 0;
  if (pc::dos::ReadFile(file.handle(), std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), size), got) !=
          pc::dos::kOk ||
      got < size)
    return std::nullopt;
  return bytes;
}

}  // namespace

std::vector<std::string> BreakDisplayLines(std::string_view bytes, std::size_t width, bool& truncated) {
  std::vector<std::string> lines;
  truncated = false;
  std::string line;
  auto emit = [&](std::string text) {
    // A long line breaks at a blank near the width, which is dropped; without one it breaks
    // before position width - 15 and loses nothing.
    while (text.size() > width) {
      std::size_t cut = std::string::npos;
      // With width 20 this tries positions 21 down to 6. A blank at 21 leaves a full 20
      // characters; the test for position 1 keeps the index from going below zero at small widths.
      for (std::size_t position = width + 1; position + BreakSearch >= width + 1 && position >= 1; --position)
        if (position <= text.size() && text[position - 1] == ' ') {
          cut = position - 1;
          break;
        }
      // Tested before the push, so exactly 2000 lines do not count as truncated; a line beyond
      // them does.
      if (lines.size() == BrowseLineLimit) return false;
      if (cut != std::string::npos) {
        lines.push_back(text.substr(0, cut));
        text.erase(0, cut + 1);
      } else {
        // At width 20 this keeps 4 characters, so 30 without a blank become lines of 4, 4, 4 and
        // 18. Widths from MinimumWidth up keep at least that many, which is what makes the loop
        // advance.
        const std::size_t keep = width > BreakSearch ? width - BreakSearch - 1 : 1;
        lines.push_back(text.substr(0, keep));
        text.erase(0, keep);
      }
    }
    if (lines.size() == BrowseLineLimit) return false;
    lines.push_back(std::move(text));
    return true;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\0') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (!emit(std::move(line))) {
      truncated = true;
      return lines;
    }
    line.clear();
  }
  if (!line.empty() && !emit(std::move(line))) truncated = true;
  return lines;
}

void HandleBrowseFile() {
  if (!HasArgument(0)) Fail(FileWordsError);
  // Each border in use costs two columns: 79 without borders, 75 with both.
  const std::size_t widest = 79 - (Screen.MainBorderStyle != kFrameNone ? 2 : 0) -
                             (Screen.PopupBorderStyle != kFrameNone ? 2 : 0);
  std::string style = "none";
  int column = -1, row = -1;
  std::size_t width = widest;
  const std::string_view text = ArgumentRest(0);
  std::size_t p = SkipWord(text, 0);
  std::string name(text.substr(0, p));
  while ((p = SkipBlanks(text, p)) < text.size()) {
    const std::string_view rest = text.substr(p);
    if (const std::size_t phrase = ColourPhraseLength(rest)) {
      style = rest.substr(0, phrase);
      p += phrase;
    } else if (IsXyPosition(rest)) {
      p += ParseXyPosition(rest, column, row);
    } else if (StartsWithNoCase(rest, "MaxXY(")) {
      ReadMaxXy(text, p, width, widest);
    } else if (StartsWithNoCase(rest, "UseHeader") && rest.size() > 9 && IsBlank(rest[9])) {
      ReadHeader(text, p);
    } else {
      Fail(ArgumentNotValidError);
    }
  }
  // Expanded only after the name was split off, so blanks in the expansion stay part of the name.
  ExpandText(name);
  const std::optional<std::string> bytes = ReadBrowsedFile(name);
  if (!bytes) return Warn(171, name);
  bool truncated = false;
  const std::vector<std::string> lines = BreakDisplayLines(*bytes, width, truncated);
  if (truncated) Warn(34);
  if (WindowingState.PendingHeader.empty()) WindowingState.PendingHeader = ".L \x18 \x19 PgUp PgDn Home End Esc";
  ShowScrollingList(row, column, style, lines, static_cast<int>(width));
}

}  // namespace meridune

/*
 * Carries a DOS program's console output to the screen and its key reads from the keyboard.
 * ConsoleWrite draws each byte and then passes the same bytes to the sink, or to stdout if there
 * is none. With the ANSI driver on, WriteByte gathers an escape sequence, even across calls, for
 * RunAnsi; other bytes go to TypeByte. ReadByte splits an extended key over two reads.
 * ResetConsole decides whether the driver is on.
 */
#include "platform/dos/console.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bios/keyboard.h"
#include "platform/bios/setting_values.h"
#include "platform/bios/video.h"

namespace pc::dos {
namespace {

namespace bios = pc::bios;

struct ConsoleState {
  ConsoleSink sink;
  bool ansi = false;
  std::string escape;       // an ANSI sequence being read, from its ESC on
  uint8_t ansiAttribute = 0x07;
  int savedRow = 0, savedColumn = 0;
  int pendingScan = -1;     // second byte of an extended key, not yet read
};

ConsoleState& Console() {
  static ConsoleState state;
  return state;
}

// Types one byte as DOS does through the BIOS teletype.
void TypeByte(uint8_t ch) {
  ConsoleState& c = Console();
  bios::VideoState& v = bios::Video();
  if (ch == '\t') {
    // At least one blank is typed, so a tab at column 8 goes on to 16. From column 78 the wrap to
    // column 0 ends the loop.
    do TypeByte(' ');
    while (v.cursorColumn % 8 != 0);
    return;
  }
  // Control characters go to the teletype even with the driver on, which handles CR, LF, BS and
  // BEL.
  if (c.ansi && ch >= 0x20 && ch != 0x7F) {
    // The driver writes in its own colours.
    int p = v.cursorRow * bios::kColumns + v.cursorColumn;
    bios::ConsoleCellWrite(p, static_cast<uint16_t>(c.ansiAttribute << 8 | ch));
    if (++v.cursorColumn == bios::kColumns) {
      v.cursorColumn = 0;
      bios::Teletype('\n');
    }
    // The cursor has moved since the cell write bumped the generation, so it is bumped again.
    ++v.generation;
    return;
  }
  bios::Teletype(ch);
}

int Parameter(const std::vector<int>& ps, size_t i, int fallback) {
  // A missing parameter (-1) and 0 both give the fallback, so ESC[H and ESC[0;0H both go to the
  // top left.
  return i < ps.size() && ps[i] > 0 ? ps[i] : fallback;
}

// The escape sequences of an ANSI console driver: cursor moves, erasing and colours.
void RunAnsi(const std::string& sequence) {
  ConsoleState& c = Console();
  bios::VideoState& v = bios::Video();
  char final = sequence.back();
  std::vector<int> ps;
  int value = -1;
  // Skips the ESC and the bracket and stops before the final letter. ESC[5;;7m gives 5, -1 and 7.
  for (size_t i = 2; i + 1 < sequence.size(); ++i) {
    char ch = sequence[i];
    if (ch >= '0' && ch <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (ch - '0');
      // The cap keeps a long run of digits from overflowing the int.
      if (value > 9999) value = 9999;
    } else if (ch == ';') {
      ps.push_back(value);
      value = -1;
    }
  }
  // The last parameter has no semicolon after it. This also means ps is never empty: ESC[m holds
  // one -1, which resets the colours.
  ps.push_back(value);
  // ANSI counts red as 1 and blue as 4, the attribute byte the other way round, so bits 0 and 2
  // change places.
  static constexpr int kAnsiToDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  switch (final) {
    case 'H':
    case 'f':
      bios::SetCursorPosition(Parameter(ps, 0, 1) - 1, Parameter(ps, 1, 1) - 1);
      break;
    // SetCursorPosition clamps, so these moves stop at the edge and neither wrap nor scroll.
    case 'A': bios::SetCursorPosition(v.cursorRow - Parameter(ps, 0, 1), v.cursorColumn); break;
    case 'B': bios::SetCursorPosition(v.cursorRow + Parameter(ps, 0, 1), v.cursorColumn); break;
    case 'C': bios::SetCursorPosition(v.cursorRow, v.cursorColumn + Parameter(ps, 0, 1)); break;
    case 'D': bios::SetCursorPosition(v.cursorRow, v.cursorColumn - Parameter(ps, 0, 1)); break;
    case 's':
      c.savedRow = v.cursorRow;
      c.savedColumn = v.cursorColumn;
      break;
    case 'u': bios::SetCursorPosition(c.savedRow, c.savedColumn); break;
    case 'J':
      if (Parameter(ps, 0, 0) == 2) {
        for (int p = 0; p < bios::kCells; ++p)
          bios::ConsoleCellWrite(p, static_cast<uint16_t>(c.ansiAttribute << 8 | ' '));
        bios::SetCursorPosition(0, 0);
      }
      break;
    case 'K':
      for (int col = v.cursorColumn; col < bios::kColumns; ++col)
        bios::ConsoleCellWrite(v.cursorRow * bios::kColumns + col,
                               static_cast<uint16_t>(c.ansiAttribute << 8 | ' '));
      break;
    case 'm':
      // Applied from left to right on the running attribute: ESC[0;1;33;44m goes 07h, 0Fh, 0Eh,
      // 1Eh. A following 7 swaps the two colours but keeps bits 3 and 7, giving 69h.
      for (int p : ps) {
        p = p < 0 ? 0 : p;
        uint8_t& a = c.ansiAttribute;
        if (p == 0) a = 0x07;
        else if (p == 1) a |= 0x08;
        else if (p == 5) a |= 0x80;
        else if (p == 7) a = static_cast<uint8_t>((a & 0x88) | (a & 0x07) << 4 | (a & 0x70) >> 4);
        else if (p == 8) a = static_cast<uint8_t>((a & 0xF0) | (a & 0x70) >> 4);
        else if (p >= 30 && p <= 37) a = static_cast<uint8_t>((a & 0xF8) | kAnsiToDos[p - 30]);
        else if (p >= 40 && p <= 47) a = static_cast<uint8_t>((a & 0x8F) | kAnsiToDos[p - 40] << 4);
      }
      break;
    default:
      break;  // the driver swallows what it does not know
  }
}

void WriteByte(uint8_t ch) {
  ConsoleState& c = Console();
  if (!c.ansi) return TypeByte(ch);
  if (c.escape.empty()) {
    if (ch == 0x1B) {
      c.escape.assign(1, '\x1B');
      return;
    }
    return TypeByte(ch);
  }
  c.escape += static_cast<char>(ch);
  if (c.escape.size() == 2) {
    if (ch != '[') {  // not a sequence: both bytes are typed
      std::string pending = c.escape;
      c.escape.clear();
      for (char p : pending) TypeByte(static_cast<uint8_t>(p));
    }
    return;
  }
  if ((ch >= '0' && ch <= '9') || ch == ';' || ch == '=' || ch == '?') {
    if (c.escape.size() > 64) c.escape.clear();  // runaway parameters are dropped
    return;
  }
  std::string sequence = std::move(c.escape);
  // An empty escape means that no sequence is open, and a moved-from string is not sure to be
  // empty.
  c.escape.clear();
  RunAnsi(sequence);
}

uint8_t ReadByte(std::string_view waitName) {
  ConsoleState& c = Console();
  // The second half of an extended key comes before any new keystroke.
  if (c.pendingScan >= 0) {
    uint8_t scan = static_cast<uint8_t>(c.pendingScan);
    c.pendingScan = -1;
    return scan;
  }
  uint16_t word = bios::ReadKeystroke(waitName);
  uint8_t ch = static_cast<uint8_t>(word & 0xFF);
  uint8_t scan = static_cast<uint8_t>(word >> 8);
  // F1 arrives as 3B00h: this read returns 0 and the next one 3Bh. E0h with scan code 0 is an
  // ordinary character and stands alone.
  if (ch == 0 || (ch == 0xE0 && scan != 0)) c.pendingScan = scan;
  return ch;
}

}  // namespace

void ConsoleWrite(std::string_view bytes) {
  for (char ch : bytes) WriteByte(static_cast<uint8_t>(ch));
  ConsoleState& c = Console();
  if (c.sink) {
    c.sink(bytes);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  // Flushed so that a prompt without a newline shows before the program waits for a key.
  std::fflush(stdout);
}

void SetConsoleSink(ConsoleSink sink) { Console().sink = std::move(sink); }

// An unfinished sequence and a half-read key are dropped, while the sink stays in place.
void ResetConsole() {
  ConsoleState& c = Console();
  c.ansi = bios::SettingFlag("hardware", "ansi_driver", false);
  c.escape.clear();
  c.ansiAttribute = 0x07;
  c.pendingScan = -1;
}

bool AnsiDriverLoaded() { return Console().ansi; }

uint8_t ConsoleReadNoEcho() { return ReadByte("DOS character input without echo"); }

uint8_t ConsoleReadEcho() {
  uint8_t ch = ReadByte("DOS character input with echo");
  // The 0 before a scan code is not echoed; the scan code byte is, as DOS does.
  if (Console().pendingScan < 0) ConsoleWrite(std::string_view(reinterpret_cast<const char*>(&ch), 1));
  return ch;
}

// A waiting scan code counts as a key, so a program that polls before each read gets the second
// half too.
bool ConsoleKeyAvailable() { return Console().pendingScan >= 0 || bios::KeyAvailable(); }

void ConsoleFlushInput() {
  // Otherwise the next read would return the scan code of a key whose first half was already
  // taken.
  Console().pendingScan = -1;
  bios::FlushKeyboard();
}

}  // namespace pc::dos

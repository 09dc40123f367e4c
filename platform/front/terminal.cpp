/*
 * Draws the emulated screen with ncurses and feeds the terminal's keys to the BIOS keyboard.
 * StartTerminal checks the terminal and sets the signal handlers, but curses comes up only in
 * TakeScreen, at the first paint that needs it; StopTerminal undoes both. PaintTerminal copies the
 * cells when the video generation differs from paintedGeneration, so setting that to ~0 asks for a
 * repaint. Keys pass from ReadKeys through TypeTerminalKey to Deliver, which types or holds them.
 * The state is kept in Term(), with a few globals beside it for the signal handler.
 */
#include "platform/front/terminal.h"

// Must come before curses.h, which declares wide-character calls such as get_wch and setcchar
// depending on it.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <deque>

#include "platform/bios/cp437.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video.h"
#include "platform/front/cell_look.h"
#include "platform/front/disk_change.h"
#include "platform/front/front_end.h"
#include "platform/front/key_names.h"
#include "platform/front/terminal_type.h"
#include "platform/program.h"

namespace pc::front {
namespace {

namespace bios = pc::bios;

constexpr auto kPollPaintInterval = std::chrono::milliseconds(33);  // at most 30 frames a second
constexpr size_t kMostHeldKeys = 1024;  // a long paste; more keys than this are dropped with a beep
constexpr std::array<int, 10> kSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                          SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGPIPE};

struct TerminalState {
  bool started = false;
  bool screenUp = false;
  bool suspended = false;
  SCREEN* screen = nullptr;
  termios savedTermios{};
  bool haveTermios = false;
  std::string restoreSequence;  // written by the signal handler: no allocation there
  uint64_t paintedGeneration = ~0ull;
  std::chrono::steady_clock::time_point lastPaint;
  std::string notice;
  std::string pendingConsole;         // console output since the last screen drawing
  // The value of lastCellWriteGeneration when pendingConsole was begun; once the two differ, the
  // program has drawn since and the text is stale.
  uint64_t pendingStamp = 0;
  bool manyColours = false;
  // Indexed by pair number. Pair 0 is curses' own default, so 16 x 16 colour pairs take 1 to 256.
  std::array<bool, 257> pairReady{};
  // Keys that came together while the program waited (a paste, fast typing): one is typed, the
  // rest are held here and typed one at each following wait, so that the flush a box does before
  // it reads drops none of them. Keys typed while the program is busy go to the BIOS as they come.
  bool waiting = false;
  std::deque<uint16_t> heldKeys;
};

TerminalState& Term() {
  static TerminalState state;
  return state;
}

volatile sig_atomic_t gScreenUp = 0;
// Points into restoreSequence, which must not change while gScreenUp is set.
const char* gRestoreBytes = nullptr;
size_t gRestoreLength = 0;
termios gSavedTermios{};

// Puts the terminal back, then raises the signal again with its default action, so that the parent
// sees the process end by that signal. It calls just write, tcsetattr, signal and raise, which
// POSIX allows in a handler; curses calls do not belong here.
void OnFatalSignal(int sig) {
  if (gScreenUp) {
    if (gRestoreBytes && write(STDOUT_FILENO, gRestoreBytes, gRestoreLength) < 0) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
    gScreenUp = 0;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void AtExit() { StopTerminal(); }

std::string TerminfoString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // terminfo answers null for an absent capability and -1 for a name that is no string capability;
  // both become an empty string, so the pieces can simply be joined.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

void TakeScreen() {
  TerminalState& t = Term();
  if (t.screenUp || !t.started) return;
  // newterm returns null on failure, where initscr would end the process; callers then find
  // screenUp still false.
  t.screen = newterm(nullptr, stdout, stdin);
  if (!t.screen) return;
  set_term(t.screen);
  // In raw mode Ctrl-C arrives as character 3 and not as SIGINT, so it can be passed on as a key.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Curses waits this many milliseconds after an Esc byte for the rest of a function key's
  // sequence; its default of a second would make a lone Esc sluggish.
  set_escdelay(40);
  if (has_colors()) {
    start_color();
    t.manyColours = COLORS >= 16 && COLOR_PAIRS >= 257;
  }
  // Ends attributes, shows the cursor and leaves the alternate screen. The lookups need the
  // terminal description that newterm has loaded.
  t.restoreSequence = TerminfoString("sgr0") + TerminfoString("cnorm") + TerminfoString("rmcup");
  gRestoreBytes = t.restoreSequence.c_str();
  gRestoreLength = t.restoreSequence.size();
  t.pairReady.fill(false);
  t.screenUp = true;
  // Set after the restore bytes are in place, because the handler uses them as soon as it sees
  // this flag.
  gScreenUp = 1;
  t.paintedGeneration = ~0ull;
}

short PairFor(int foreground, int background) {
  TerminalState& t = Term();
  if (!has_colors()) return 0;
  // With 16 colours, 7 on 1 gives pair 1 + 7 * 16 + 1 = 114. With 8, colour 15 is first cut to 7,
  // and 15 on 1 gives 1 + 7 * 8 + 1 = 58.
  int fg = t.manyColours ? foreground : foreground & 7;
  int bg = t.manyColours ? background : background & 7;
  int pair = t.manyColours ? 1 + fg * 16 + bg : 1 + fg * 8 + bg;
  if (pair >= COLOR_PAIRS) return 0;  // an 8-colour terminal with 64 pairs lacks the last one
  // A pair is defined at its first use, and TakeScreen clears the marks because a new screen
  // starts without pairs.
  if (!t.pairReady[pair]) {
    init_pair(static_cast<short>(pair), static_cast<short>(TerminalColour(fg)),
              static_cast<short>(TerminalColour(bg)));
    t.pairReady[pair] = true;
  }
  return static_cast<short>(pair);
}

void DrawCell(int row, int column, uint16_t cell, bool mono, bool blinkMode) {
  CellLook look = LookOfAttribute(static_cast<uint8_t>(cell >> 8), mono, blinkMode);
  attr_t attrs = A_NORMAL;
  if (look.underline) attrs |= A_UNDERLINE;
  if (look.blink) attrs |= A_BLINK;
  if (mono && look.bright) attrs |= A_BOLD;
  // PairFor keeps just the low three bits here, so bold carries the brightness: colour 14 is drawn
  // as 6 in bold.
  if (!Term().manyColours && look.foreground >= 8) attrs |= A_BOLD;
  wchar_t glyph[2] = {static_cast<wchar_t>(bios::Cp437ToUnicode(static_cast<uint8_t>(cell))), 0};
  // Code page byte FFh is the no-break space, U+00A0; it is drawn as a plain space.
  if (look.invisible || glyph[0] == 0xA0) glyph[0] = L' ';
  cchar_t cc;
  setcchar(&cc, glyph, attrs, PairFor(look.foreground, look.background), nullptr);
  mvadd_wch(row, column, &cc);
}

// The longest of the texts (longest first) that fits in the terminal's width.
std::string Fitting(std::initializer_list<std::string> texts) {
  int columns = getmaxx(stdscr);
  for (const std::string& text : texts)
    if (static_cast<int>(text.size()) <= columns) return text;
  // Nothing fits, so the shortest is returned and PutBottomLine cuts it. The list must not be
  // empty.
  return *(texts.end() - 1);
}

void PutBottomLine(const std::string& text) {
  int lines = 0, columns = 0;
  getmaxyx(stdscr, lines, columns);
  attrset(A_REVERSE);
  mvaddnstr(lines - 1, 0, text.c_str(), columns);
  // Removes what a longer text left behind, such as the last character after a Backspace in the
  // disk prompt.
  clrtoeol();
  attrset(A_NORMAL);
}

void TypeTerminalKey(wint_t key, bool isFunctionKey);

// A key word from the terminal, typed now or held (see heldKeys). Break keys never wait.
void Deliver(uint16_t word) {
  TerminalState& t = Term();
  bool breakKey = word == bios::kCtrlCWord || word == bios::kCtrlBreakWord;
  // When "abc" is pasted during a wait, a is typed, b is held because a is still in the
  // type-ahead, and c is held because b is. Holding while heldKeys is not empty keeps the keys in
  // order.
  bool hold = !breakKey && (!t.heldKeys.empty() || (t.waiting && bios::TypeAheadCount() > 0));
  if (!hold) {
    bios::TypeKey(word);
  } else if (t.heldKeys.size() < kMostHeldKeys) {
    t.heldKeys.push_back(word);
  } else {
    beep();
  }
}

// The host's own prompt on the terminal's last line: below the PC screen when the terminal has
// the room, else over its last row, which is drawn again afterwards.
void AskDiskChange() {
  TerminalState& t = Term();
  std::string answer;
  const std::string prompt = Fitting({"Change disk (drive and disk number, 0 ejects; Esc cancels): ",
                                      "Change disk (A 2; 0 ejects; Esc cancels): ", "Disk: "});
  curs_set(1);
  for (;;) {
    PutBottomLine(prompt + answer);
    refresh();
    timeout(-1);
    wint_t key = 0;
    int kind = get_wch(&key);
    if (kind == ERR) continue;
    if (kind == OK && key == 27) {
      t.notice.clear();
      // The prompt may have covered a row of the PC screen, so it must be drawn again even though
      // no cell has changed.
      t.paintedGeneration = ~0ull;
      return;
    }
    if ((kind == OK && (key == '\r' || key == '\n')) || (kind == KEY_CODE_YES && key == KEY_ENTER)) break;
    if ((kind == OK && (key == 0x7F || key == 8)) || (kind == KEY_CODE_YES && key == KEY_BACKSPACE)) {
      if (!answer.empty()) answer.pop_back();
    } else if (kind == OK && key >= 0x20 && key < 0x7F && answer.size() < 16) {
      answer += static_cast<char>(key);
    }
  }
  char drive = 0;
  int disk = -1;
  char colon = 0;
  // "A: 2" matches here; "A 2" and "A2" go to the second pattern. The disk must be reset in
  // between: "A12" leaves 2 in it from this attempt, and then reads as 12.
  if (std::sscanf(answer.c_str(), " %c%c %d", &drive, &colon, &disk) != 3 || colon != ':') {
    disk = -1;
    std::sscanf(answer.c_str(), " %c %d", &drive, &disk);
  }
  drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  // An empty answer leaves drive 0 and a missing number leaves disk -1, so both are refused.
  if (drive < 'A' || drive > 'Z' || disk < 0) {
    t.notice = "No change: give a drive letter and a disk number, for example A 2";
  } else {
    std::string why = ChangeDisk(DiskChange{drive, disk});
    t.notice = !why.empty() ? why
               : disk == 0  ? std::string("Drive ") + drive + ": is empty"
                            : std::string("Disk ") + std::to_string(disk) + " is in drive " + drive + ":";
  }
  t.paintedGeneration = ~0ull;
}

// Terminal keys by the names the key scripts use, so both give the same keystroke words.
struct CursesKey {
  int code;
  const char* name;
};
// KeyWordForName must know each name here, since TypeTerminalKey uses its result unchecked.
constexpr CursesKey kCursesKeys[] = {
    {KEY_UP, "Up"},     {KEY_DOWN, "Down"},     {KEY_LEFT, "Left"},    {KEY_RIGHT, "Right"},
    {KEY_HOME, "Home"}, {KEY_END, "End"},       {KEY_PPAGE, "PgUp"},   {KEY_NPAGE, "PgDn"},
    {KEY_IC, "Ins"},    {KEY_DC, "Del"},        {KEY_BACKSPACE, "Backspace"},
    {KEY_ENTER, "Enter"}, {KEY_BTAB, "ShiftTab"}, {KEY_F(1), "F1"},  {KEY_F(2), "F2"},
    {KEY_F(3), "F3"},   {KEY_F(4), "F4"},       {KEY_F(5), "F5"},      {KEY_F(6), "F6"},
    {KEY_F(7), "F7"},   {KEY_F(8), "F8"},       {KEY_F(9), "F9"},      {KEY_F(10), "F10"},
    {KEY_F(11), "F11"}, {KEY_F(12), "F12"},
};

void TypeTerminalKey(wint_t key, bool isFunctionKey) {
  if (isFunctionKey) {
    if (key == KEY_RESIZE) {
      clear();  // what was drawn for the old size goes
      Term().paintedGeneration = ~0ull;
      return;
    }
    for (const CursesKey& named : kCursesKeys)
      if (static_cast<int>(key) == named.code) Deliver(*KeyWordForName(named.name));
    return;
  }
  if (key == 0x1D) {  // Ctrl-]: the host's disk prompt, never seen by the program
    AskDiskChange();
    return;
  }
  if (key == 27) {  // Esc, or Alt with a letter when the letter came with it
    wint_t next = 0;
    // Terminals send Alt-F as Esc followed by f, so a letter already waiting makes it 0x2100. No
    // time is spent waiting for one.
    timeout(0);
    int kind = get_wch(&next);
    if (kind == OK && next < 0x80 && std::isalpha(static_cast<int>(next))) {
      Deliver(AltLetterWord(static_cast<char>(next)));
      return;
    }
    // What followed Esc was a key of its own; it goes back to curses, and ReadKeys gets it next.
    if (kind == OK) unget_wch(next);
    if (kind == KEY_CODE_YES) ungetch(static_cast<int>(next));
    Deliver(0x011B);
    return;
  }
  if (key == 0x7F) {
    Deliver(0x0E08);
    return;
  }
  if (key < 0x80) {
    Deliver(KeyWordForChar(static_cast<uint8_t>(key)));
    return;
  }
  uint8_t byte = 0;
  // Such characters carry no scan code: U+00E9 is byte 82h and gives 0x0082. Characters outside
  // the code page are dropped.
  if (bios::UnicodeToCp437(static_cast<char32_t>(key), &byte)) Deliver(byte);
}

// Reads keys for at most waitMs (0: only what is there already).
void ReadKeys(int waitMs) {
  TerminalState& t = Term();
  timeout(waitMs);
  wint_t key = 0;
  int kind = get_wch(&key);
  while (kind != ERR) {
    // Cleared before the key is handled, because the disk prompt may set a new notice that has to
    // stay. The key itself still counts, and a resize leaves the notice up.
    if (!t.notice.empty() && !(kind == KEY_CODE_YES && key == KEY_RESIZE)) {
      t.notice.clear();
      t.paintedGeneration = ~0ull;
    }
    TypeTerminalKey(key, kind == KEY_CODE_YES);
    // Needed after every key: the first read may have waited, and the disk prompt leaves the
    // timeout at "forever".
    timeout(0);
    kind = get_wch(&key);
  }
}

}  // namespace

bool StartTerminal(bool readsKeys, std::string* error) {
  TerminalState& t = Term();
  if (!isatty(STDOUT_FILENO) || (readsKeys && !isatty(STDIN_FILENO))) {
    *error = readsKeys ? "--screen terminal needs a terminal on standard input and output"
                       : "--screen terminal needs a terminal on standard output";
    return false;
  }
  // Curses encodes wide characters by the locale, so this must come before it starts.
  std::setlocale(LC_ALL, "");
  // Find out now whether the terminal can be driven, not at the first key wait.
  if (!TerminalTypeKnown()) {
    const char* name = std::getenv("TERM");
    *error = std::string("--screen terminal: the terminal \"") + (name ? name : "") + "\" is not known here";
    return false;
  }
  t = TerminalState{};
  // Taken before curses changes the modes. When standard input is no terminal this fails, and
  // StopTerminal then leaves the modes alone.
  t.haveTermios = tcgetattr(STDIN_FILENO, &t.savedTermios) == 0;
  gSavedTermios = t.savedTermios;
  t.started = true;
  // The terminal may be started more than once, but one exit handler is enough, as StopTerminal
  // returns at once when nothing is started.
  static bool atExitSet = false;
  if (!atExitSet) {
    std::atexit(AtExit);
    atExitSet = true;
  }
  for (int sig : kSignals) signal(sig, OnFatalSignal);
  return true;
}

void StopTerminal() {
  TerminalState& t = Term();
  if (!t.started) return;
  t.started = false;
  bool wasUp = t.screenUp;
  if (t.screenUp) {
    // A suspended screen has been through endwin already.
    if (!t.suspended) endwin();
    delscreen(t.screen);
    t.screen = nullptr;
    t.screenUp = false;
    gScreenUp = 0;
  }
  if (t.haveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &t.savedTermios);
  for (int sig : kSignals) signal(sig, SIG_DFL);
  // What the program printed after its last drawing (its exit messages) belongs on the shell's
  // screen, which is back now.
  if (wasUp && t.pendingStamp == bios::Video().lastCellWriteGeneration && !t.pendingConsole.empty()) {
    std::fwrite(t.pendingConsole.data(), 1, t.pendingConsole.size(), stdout);
    std::fflush(stdout);
  }
  t.pendingConsole.clear();
}

void PaintTerminal(bool force) {
  TerminalState& t = Term();
  if (!t.started || t.suspended) return;
  if (!t.screenUp) {
    // Until the program writes cells, an unforced paint leaves the shell's screen alone and
    // TerminalConsoleSink prints straight to standard output. A key wait forces the screen up.
    if (!force && bios::Video().lastCellWriteGeneration == 0) return;
    TakeScreen();
    if (!t.screenUp) return;
  }
  const bios::VideoState& v = bios::Video();
  if (v.generation == t.paintedGeneration) return;
  int lines = 0, columns = 0;
  getmaxyx(stdscr, lines, columns);
  bool small = lines < bios::kRows || columns < bios::kColumns;
  // A terminal that is too small gives up its last line to the message: at 80x20, rows 0 to 18 are
  // drawn.
  int rows = std::min(bios::kRows, small ? lines - 1 : lines);
  int cols = std::min(bios::kColumns, columns);
  bool mono = bios::IsMonoAdapter(v.adapter) && v.adapter != bios::Adapter::kInColor;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) DrawCell(r, c, v.cells[r * bios::kColumns + c], mono, v.blink);
  if (small && lines > 0) {
    std::string size = std::to_string(columns) + "x" + std::to_string(lines);
    PutBottomLine(Fitting({"Terminal " + size + " is smaller than the PC screen (80x25): the view is clipped",
                           "Terminal " + size + " is smaller than the PC screen (80x25)",
                           "Terminal " + size + " < PC screen 80x25", size + " < 80x25"}));
  } else if (!t.notice.empty()) {
    PutBottomLine(t.notice);
  }
  bool cursorShown = bios::CursorVisible() && v.cursorRow < rows && v.cursorColumn < cols;
  curs_set(cursorShown ? 1 : 0);
  // Comes last because drawing the cells and the bottom line has moved the cursor.
  if (cursorShown) move(v.cursorRow, v.cursorColumn);
  refresh();
  t.paintedGeneration = v.generation;
  t.lastPaint = std::chrono::steady_clock::now();
}

void TerminalWaitForKey() {
  PaintTerminal(true);
  if (!Term().screenUp) {
    // The terminal is given back first, so that the message lands on the user's normal screen.
    StopTerminal();
    PrintHostMessage("the terminal could not be set up for the PC screen");
    pc::EndProgram(kExitFrontEndFailed);
  }
  TerminalState& t = Term();
  // One held key answers one wait, without reading the terminal.
  if (!t.heldKeys.empty()) {  // the next of the keys that came together at an earlier wait
    uint16_t word = t.heldKeys.front();
    t.heldKeys.pop_front();
    bios::TypeKey(word);
    return;
  }
  // The destructor clears the flag on every way out of the loop, an exception included; left set,
  // it would make Deliver hold keys while the program is busy.
  struct Waiting {
    Waiting() { Term().waiting = true; }
    ~Waiting() { Term().waiting = false; }
  } waiting;
  while (bios::TypeAheadCount() == 0) {
    // A resize or a disk prompt leaves the wait unanswered but the picture out of date, so each
    // read is followed by a paint.
    ReadKeys(100);
    PaintTerminal(false);
  }
}

// For a program that is running and not waiting. Keys are read only once the screen is up, because
// reading goes through curses.
void TerminalPoll(bool readKeys) {
  TerminalState& t = Term();
  if (!t.started || t.suspended) return;
  auto now = std::chrono::steady_clock::now();
  if (now - t.lastPaint >= kPollPaintInterval) PaintTerminal(false);
  if (readKeys && t.screenUp) ReadKeys(0);
}

void TerminalBell(bool tone) {
  if (Term().screenUp && !Term().suspended) {
    beep();
  } else if (tone) {  // a console BEL has reached the terminal already
    std::fputc('\a', stdout);
    std::fflush(stdout);
  }
}

// Appears at the next paint and stays until ReadKeys gets a key.
void ShowTerminalNotice(const std::string& text) {
  Term().notice = text;
  Term().paintedGeneration = ~0ull;
}

void TerminalConsoleSink(std::string_view bytes) {
  TerminalState& t = Term();
  if (!t.screenUp || t.suspended) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
    return;
  }
  // Text from before the last cell write is dropped. If a program prints a line, draws, then
  // prints "Bye", just "Bye" is left for StopTerminal to print.
  if (t.pendingStamp != bios::Video().lastCellWriteGeneration) {
    t.pendingConsole.clear();
    t.pendingStamp = bios::Video().lastCellWriteGeneration;
  }
  t.pendingConsole.append(bytes);
}

void SuspendTerminal() {
  TerminalState& t = Term();
  if (!t.screenUp || t.suspended) return;
  def_prog_mode();
  endwin();
  t.suspended = true;
  // While the terminal is lent out, a fatal signal must not write the restore bytes or reset its
  // modes.
  gScreenUp = 0;
}

void ResumeTerminal() {
  TerminalState& t = Term();
  if (!t.suspended) return;
  t.suspended = false;
  reset_prog_mode();
  gScreenUp = 1;
  // Curses cannot know what was written meanwhile, so the next refresh has to redraw the whole
  // screen and not just the differences.
  clearok(curscr, TRUE);
  t.paintedGeneration = ~0ull;
  PaintTerminal(true);
}

}  // namespace pc::front

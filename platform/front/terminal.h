// The terminal front end (ncursesw): draws the PC screen and turns terminal keys into keystroke
// words. The terminal is taken (alternate screen, raw keys) only once the program draws on the
// screen or waits for a key; until then console output goes straight to standard output, and the
// console output written after the program's last screen drawing (the messages of its exit) is
// printed again once the terminal is given back. Ctrl-] opens a prompt to change a disk.
#pragma once
#include <string>
#include <string_view>

namespace pc::front {

// readsKeys: the keys come from the terminal (not from a key script).
bool StartTerminal(bool readsKeys, std::string* error);
void StopTerminal();  // idempotent; also run at exit and on fatal signals
void PaintTerminal(bool force);
void TerminalWaitForKey();          // blocks until a key is typed into the type-ahead
void TerminalPoll(bool readKeys);   // no wait: repaints at a bounded rate, reads ready keys
void TerminalBell(bool tone);  // tone: from the timer, not a console BEL
void ShowTerminalNotice(const std::string& text);  // on the bottom line until the next key
void TerminalConsoleSink(std::string_view bytes);
void SuspendTerminal();
void ResumeTerminal();

}  // namespace pc::front

// The DOS console: what a program writes to standard output and reads from standard input.
// Output is typed into the screen's cells as DOS types it (CR, LF, BS, BEL, TAB, scrolling at the
// bottom row); with an ANSI driver loaded it also obeys the driver's escape sequences, otherwise
// ESC is drawn as a glyph. A copy goes to the host (standard output unless a sink is set): the
// front ends decide what the host sees.
//
// Machine-file key: [hardware] ansi_driver = true | false (default false).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace pc::dos {

void ConsoleWrite(std::string_view bytes);

// Where the host copy of console output goes; an empty sink puts back standard output.
using ConsoleSink = std::function<void(std::string_view)>;
void SetConsoleSink(ConsoleSink sink);

// Reads the machine again (the ANSI driver) and forgets a half-read extended key.
void ResetConsole();
bool AnsiDriverLoaded();

// Character input as DOS gives it: a key's character, or 0 (E0h for the grey keys of an enhanced
// keyboard) followed by its scan code at the next read.
uint8_t ConsoleReadNoEcho();  // 21h/07h and 08h: waits
uint8_t ConsoleReadEcho();    // 21h/01h: waits and echoes the character
bool ConsoleKeyAvailable();   // 21h/0Bh
void ConsoleFlushInput();     // what 21h/0Ch does before its read

}  // namespace pc::dos

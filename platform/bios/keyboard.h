// The keyboard as the BIOS gives it: keystroke words (scan code high, character low) in a
// type-ahead queue, and the two break keys, which go to the break handlers instead of the queue.
//
// Machine-file key: [hardware] enhanced_keyboard = true | false (default true): a 101/102-key
// keyboard (bit 4 of the flag byte at 0040:0096; its grey keys carry E0h in the low byte).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace pc::bios {

inline constexpr uint16_t kCtrlCWord = 0x2E03;
inline constexpr uint16_t kCtrlBreakWord = 0x0000;
inline constexpr size_t kTypeAheadSize = 15;  // the BIOS buffer holds 15 keys
// Exit code of a program ended by a break key while it has installed no break handler.
inline constexpr int kExitBreak = 130;
// Exit code of a run that ended because a program waited for a key that nobody can type: the key
// script ran dry (or there is no key source at all). The run never hangs.
inline constexpr int kExitKeysRanOut = 124;

void ResetKeyboard();  // empties the queue, drops break handlers, reads the machine; keeps the key source
bool EnhancedKeyboard();
uint8_t KeyboardFlagByte();  // 0040:0096

// Where keys come from. wait is called when a program waits with an empty queue: it must type at
// least one key (TypeKey) or end the run; poll is called when a program asks whether a key is
// there, and types what is ready without blocking.
struct KeySource {
  std::function<void(std::string_view waitName)> wait;
  std::function<void()> poll;
};
void SetKeySource(KeySource source);

// A key pressed: queued, or (Ctrl-C, Ctrl-Break) handed to the break handler. A full queue drops
// the key and beeps, as the BIOS does.
void TypeKey(uint16_t word);

bool KeyAvailable();                                 // INT 16h 01h
uint16_t ReadKeystroke(std::string_view waitName);  // INT 16h 00h/10h: waits for a key
void FlushKeyboard();                                // drops the type-ahead
size_t TypeAheadCount();

enum class BreakKey { kCtrlC, kCtrlBreak };
using BreakHandler = std::function<void()>;
// Installs a handler (INT 23h for Ctrl-C, INT 1Bh for Ctrl-Break) and returns the one it
// replaces. Without one, a break key ends the program with kExitBreak, as DOS does. While a
// Ctrl-C handler is installed the host's SIGINT is a Ctrl-C: it reaches the handler at the next
// keyboard call instead of ending the process.
BreakHandler SetBreakHandler(BreakKey key, BreakHandler handler);

}  // namespace pc::bios

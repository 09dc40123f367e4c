// The front end that shows the emulated screen and supplies keys: a terminal, or none (headless).
//
// --screen terminal draws the PC screen in the terminal (ncursesw) and reads keys from it;
// --screen none draws nothing and passes console output to standard output as text
// (console_text.h); a child program's goes to its parent byte for byte.
// --keys FILE takes the keys from a key script (key_script.h) instead of the terminal.
// --transcript FILE writes the screen (screen_dump.h) at every key wait and at the end of the run,
// with speaker events and disk changes in between.
//
// Exit codes of runs the front end ends (through pc::EndProgram):
//   kExitKeysRanOut (124, keyboard.h): a program waited for a key and no key could come: the key
//       script ran dry, or there is neither a key script nor a terminal. A one-line message naming
//       the wait goes to standard error, followed by the screen.
//   kExitFrontEndFailed (123): the front end could not start: a key script that cannot be read
//       or has a fault, a transcript that cannot be written, --screen terminal without a terminal.
//   kExitBreak (130, keyboard.h): Ctrl-C or Ctrl-Break while the program has no break handler.
#pragma once
#include <string>

namespace pc::front {

inline constexpr int kExitFrontEndFailed = 123;

enum class ScreenKind { kAuto, kTerminal, kNone };

struct FrontOptions {
  ScreenKind screen = ScreenKind::kAuto;  // --screen terminal|none; auto: terminal on a tty
  std::string keyScript;  // --keys FILE
  std::string transcript;  // --transcript FILE
  bool transcriptAttributes = false;  // the attribute plane in the transcript as well
  bool consoleToParent = false;  // a child: standard output is the parent's console, bytes as they are
  std::string programName;  // what the front end's messages on standard error begin with
};

// Called by RunDosProgram around the program's DOS main. StartFrontEnd puts up the machine's DOS
// screen, keyboard, clock and speaker; it may end the run (kExitFrontEndFailed), so it is called
// where pc::ProgramEnd is caught. StopFrontEnd writes the last transcript entry and puts the
// terminal back; it is safe to call more than once.
void StartFrontEnd(const FrontOptions& options);
void StopFrontEnd();
// A message of the host's on standard error, after the program's name ("meridune: ...").
void PrintHostMessage(const std::string& message);

// Around a child program that uses the terminal itself: the terminal is put back as the user had
// it, then taken again and repainted in full.
void SuspendFrontEnd();
void ResumeFrontEnd();

}  // namespace pc::front

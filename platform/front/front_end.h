// The front end that shows the emulated screen and supplies keys: a terminal, or none (headless).
#pragma once
#include <string>

namespace pc::front {

enum class ScreenKind { kAuto, kTerminal, kNone };

struct FrontOptions {
  ScreenKind screen = ScreenKind::kAuto;  // --screen terminal|none; auto: terminal on a tty
  std::string keyScript;  // --keys FILE
  std::string transcript;  // --transcript FILE
};

// Called by RunDosProgram around the program's DOS main.
void StartFrontEnd(const FrontOptions& options);
void StopFrontEnd();

}  // namespace pc::front

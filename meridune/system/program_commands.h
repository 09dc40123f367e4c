// The script commands that start programs: Run, DOSCommand and OSCommand, and ExitToDOS.
#pragma once
#include <string>

#include "meridune/system/program_execution.h"

namespace meridune {

// What a Run, DOSCommand or OSCommand statement asks for once its option words are read.
struct RunOptions {
  std::string Command;
  bool Quietly = false;
  bool Prompt = true;
  bool UseSecond = false;
  bool SwapOut = false;
  bool NoReturn = false;
  ScreenCorners Corners{};
  int CornerCount = 0;
  std::string Colour = "none";
};

// Reads the option words from the end of command, the program word excepted. Script error 166
// when no command is left, 13 for a malformed position.
RunOptions ScanRunOptions(std::string command);

void HandleRun();  // Run, DOSCommand and OSCommand
void HandleExitToDos();

}  // namespace meridune

// The set's command processor, the machine's COMSPEC: "/c line" runs one command and exits with
// its code; without /c it is interactive (PROMPT, lines from the keyboard until EXIT). Internal
// commands: CD/CHDIR, X:, DIR, COPY, DEL/ERASE, REN/RENAME, MD/MKDIR, RD/RMDIR, TYPE, ECHO, SET,
// PATH, VER, VOL, CLS, REM, EXIT, with the redirections <, > and >> (NUL and NUL: included);
// anything else is a program found along the DOS PATH (.COM, then .EXE; batch files are not
// supported and say so).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program.h"

namespace pc::dos::shell {

// What one command reads and writes: its standard output (redirected or the console) and its
// standard input (a redirected file's bytes, or the keyboard).
struct CommandIo {
  std::function<void(std::string_view)> out;
  std::function<int()> readChar;  // -1 at the end of the input
  std::function<std::vector<uint16_t>(bool wait)> childKeys;  // what a started program reads
};

struct ShellState {
  std::vector<std::string> environment;  // the command processor's own copy, NAME=value
  bool echo = true;
  bool exitRequested = false;
  CommandIo io;
};

ShellState& Shell();

// Runs one command line and returns its exit code (0 success).
int RunCommandLine(std::string_view line);

// The program's DOS main.
int CommandProcessorMain(const DosCommandLine& commandLine);

// Messages of the command processor that callers and tests look for.
inline constexpr const char* kBadCommand = "Bad command or file name";

}  // namespace pc::dos::shell

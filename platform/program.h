// How a program of the set starts and ends on the emulated PC.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Thrown to end the running program with a DOS exit code. Each program's main catches it (through
// RunDosProgram), so tests can run a program in-process and see its exit code.
struct ProgramEnd {
  int exitCode;
  bool abortedByDos = false;  // DOS ended it at once: the program's exit handlers do not run
};

[[noreturn]] void EndProgram(int exitCode);
// DOS ends the program itself, as after a critical error answered with abort.
[[noreturn]] void AbortProgram(int exitCode);

// The DOS command line as DOS hands it to a program: argv[0] is the program's own DOS path,
// the rest is the tail split the way the DOS C runtime splits it; tail is the raw text.
struct DosCommandLine {
  std::vector<std::string> argv;
  std::string tail;
};

using DosMain = std::function<int(const DosCommandLine&)>;

// What --help says of a program beside the host options.
struct ProgramHelp {
  std::string_view summary;  // one line: what it does
  std::string_view dosLine;  // its DOS command line, after its DOS path
};

// Parses the host options (--machine, --drive, --keys, --screen, --transcript, --), brings up the
// machine and the front end, runs the program's DOS main, saves the machine state and returns the
// exit code. --help and --version print and return 0. Every program of the set calls this from
// its main.
int RunDosProgram(int argc, char** argv, const DosMain& dosMain, const ProgramHelp& help = {});

}  // namespace pc

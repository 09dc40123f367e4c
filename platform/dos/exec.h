// Starting programs on the emulated PC: DOS's EXEC (4B00h) and the return code (4Dh), the C
// runtime's system(), and a program that replaces the running one.
//
// A program is a file on a DOS drive; what runs is the host command that the machine's
// [programs] table gives for it (program_table.h), as a host process with the DOS command line,
// the DOS environment block it is handed and the machine state; afterwards the parent re-reads the
// state (a child's CD moves the parent's current directory, as under DOS). No DOS text ever
// reaches a host shell.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// Where a child's console output goes and where its keys come from. Empty members: the console
// (ConsoleWrite, so it lands on the emulated screen at the cursor) and the program's keyboard.
struct ChildConsole {
  std::function<void(std::string_view)> output;
  std::function<std::vector<uint16_t>(bool wait)> keys;
};

// 4B00h. programPath names the file as given (no search along PATH); tail is the command tail as
// DOS passes it (at most 126 characters, usually beginning with a blank); environment is the block
// for the child as NAME=value strings (nullptr: a copy of the running program's). Returns 0 when
// the program ran, else the DOS error: 2 no such file, 3 no such path, 5 access denied, 8 not
// enough memory for what it declares, 10 a tail over 126 characters or an environment block over
// 32 KB, 11 a program the machine cannot run.
uint16_t ExecProgram(std::string_view programPath, std::string_view tail,
                     const std::vector<std::string>* environment = nullptr,
                     const ChildConsole& console = {});

// 4Dh: the last child's termination type (high byte) and exit code (low byte).
uint16_t GetReturnCode();

// The C runtime's system(): runs the COMSPEC of the program's environment with "/c commandLine"
// and returns its exit code, or -1 when the command processor cannot be started. Never a host
// shell.
int RunShellCommand(std::string_view commandLine);

// Replaces the running program: starts the program and, once it is known to run, calls cleanup
// (the running program's own exit work) and ends the running program with the new one's exit
// code. Returns only when the program cannot be started, with the DOS error, cleanup not run.
uint16_t ChainToProgram(std::string_view programPath, std::string_view tail,
                        const std::function<void()>& cleanup);

}  // namespace pc::dos

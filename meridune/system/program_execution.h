// Running other programs from the engine: a script's DOS command, the command processor, and a
// program that replaces the engine. Scripts read the outcome through DOSEXITCODE and DOSERRORCODE.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// The outcome of the last program run: its exit code, or 0 and the mapped failure.
extern std::int32_t DosExitCode;
extern std::int32_t DosErrorCode;

// DosErrorCode when the program is not found.
inline constexpr std::int32_t ProgramNotFoundCode = 129;

// How a program run ended. The 16-bit result word folds some of these together (256 is a swap
// file that failed and a Ctrl-C with exit code 0 alike); the kind keeps them apart.
enum class ProgramOutcome : std::uint8_t {
  Exited,               // 0-255: the exit code
  CtrlC,                // 256 + exit code
  CriticalAbort,        // 512 + exit code
  Resident,             // 768 + exit code
  Refused,              // 768 + DOS's error: DOS did not start it
  SwapFileFailed,       // 256: the swap file was not created or not written
  NotFound,             // 512
  NoEnvironmentMemory,  // 1024
  KernelMisplaced,      // 1280
};

struct ProgramResult {
  ProgramOutcome Kind = ProgramOutcome::Exited;
  std::uint8_t Code = 0;  // the exit code, or DOS's error for Refused
  std::uint16_t Word() const;
};

// A child's return code (termination type high, exit code low), and a start DOS refused or not.
ProgramResult ResultOfReturnCode(std::uint16_t returnCode);
ProgramResult ResultOfExec(std::uint16_t dosError);

// Column and row of the first corner, then of the second; 0 where absent. Taken, not used: the
// whole screen is cleared.
using ScreenCorners = std::array<std::uint16_t, 4>;

// The command text has been expanded by its caller, once more than a statement's text is: it is
// not expanded again here. colour is a colour phrase or "none".
void RunDosCommand(std::string_view command, const ScreenCorners& corners, std::string_view colour, bool quietly,
                   bool useSecond, bool prompt, bool swapOut);
// Through the command processor, never swapped out.
void RunShellCommand(std::string_view command, const ScreenCorners& corners, std::string_view colour, bool quietly,
                     bool prompt);

// Starts program (empty: the command processor named by COMSPEC) with the argument tail. The
// engine swaps itself out when threshold is at least its largest free block. A tail over DOS's
// 126 characters is refused, never cut.
ProgramResult ExecWithSwapOut(std::string_view program, std::string_view tail, bool swapAllowed,
                              std::uint16_t threshold, const std::vector<std::string>* environment = nullptr);

// Keeps the result of a program run in DosExitCode and DosErrorCode.
void StoreProgramResult(const ProgramResult& result);

// The file a chained program is started from: the name as given and, without an extension, with
// .COM and then .EXE added; PATH is not searched. False when there is none.
bool FindChainedProgram(std::string& path);

// Replaces the engine by the program that the command line's first word names, with at most 18 of
// the following words. Returns, with the result of a start that failed, only before the exit
// clean-up has run: a start that fails after it ends the run.
ProgramResult ChainToProgram(std::string_view commandLine);

}  // namespace meridune

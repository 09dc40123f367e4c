// The host options every program of the set takes before its DOS command line, and how they set
// up the machine, read with the set's one option parser (option_parser.h).
#pragma once
#include <string>
#include <vector>

#include "platform/front/disk_change.h"
#include "platform/front/front_end.h"
#include "platform/option_parser.h"
#include "platform/program.h"

namespace pc {

// Exit codes of a run that never reached the program (the front end's are 123, 124 and 130).
inline constexpr int kHostOptionExitCode = 125;  // a bad host option
inline constexpr int kMachineExitCode = 122;  // the machine file or state cannot be used
// The end of every program's --help.
inline constexpr std::string_view kHostHelpTail =
    "\nExit codes: what the program itself returns, or 122 the machine cannot be used,\n"
    "123 the front end could not start, 124 a key was awaited and none could come,\n"
    "125 a bad option, 130 Ctrl-C or Ctrl-Break that the program did not handle.\n";

struct HostOptions {
  std::string machineFile;  // --machine FILE
  std::vector<std::string> driveWords;  // --drive X=DIR[,KIND], in order
  front::FrontOptions front;  // --keys, --screen, --transcript
  DosCommandLine commandLine;
  OptionsOutcome request = OptionsOutcome::kParsed;  // kHelp or kVersion: print, and run nothing
};

// The host options with their usage lines.
std::span<const OptionSpec> HostOptionSpecs();
inline constexpr std::string_view kHostOperands = "[OPTION]... [--] [DOS-PATH [DOS-ARGUMENT]...]";

// Longest command tail DOS passes (the program segment prefix holds 127 bytes with its CR).
inline constexpr size_t kMaxCommandTail = 126;

// Parses argv[1..]: the host options up to "--" or the first word that is not one (-h, --help
// and --version among them), then the DOS command line (its first word the program's DOS path).
// The program name of argv[0] makes the DOS path when none is given.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);
// The DOS C runtime's split of a command tail into words: blanks and tabs separate, double
// quotes group, backslashes escape quotes only.
std::vector<std::string> SplitCommandTail(std::string_view tail);
// Brings up the machine: the state file of a parent when one is named and no --machine is given,
// else the machine file or the default; then the --drive words.
bool SetUpMachine(const HostOptions& options, const std::string& statePath, std::string& error);
// The disk changes of key scripts and the terminal ("insert A 2", "eject A"): an empty text when
// made, else why not.
std::string ChangeMachineDisk(const front::DiskChange& change);

}  // namespace pc

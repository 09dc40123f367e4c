// The one long-option parser of the set's host commands: the five programs' host options and the
// kit's commands. --help (and -h) and --version are everyone's; an unknown option or one without
// its value is refused with a message that names it.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

inline constexpr std::string_view kSetVersion = "3.10c";

struct OptionSpec {
  std::string_view name;   // "--machine"
  std::string_view value;  // what the value is ("FILE"); empty for a switch
  std::string_view help;   // one line for the usage text
};

struct GivenOption {
  std::string_view name;  // as its OptionSpec names it
  std::string value;
};

enum class OptionsOutcome { kParsed, kHelp, kVersion, kRefused };

struct ParsedOptions {
  OptionsOutcome outcome = OptionsOutcome::kParsed;
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> operands;  // the words that are no options, "--" and all after it
  std::string error;  // when refused: why, without the program's name
};

// Reads argv[1..]. With firstOperandEnds, the options end at the first word that is none (a DOS
// command line follows); otherwise options and operands mix. "--" ends the options either way.
// A value comes as --name=VALUE or as the next word; a next word that begins with '-' is taken
// for a forgotten value rather than swallowed.
ParsedOptions ParseOptions(int argc, char** argv, std::span<const OptionSpec> specs, bool firstOperandEnds);

// The program's name as the user called it (argv[0] without its folder).
std::string ProgramNameOf(const char* argv0);
// "Usage: NAME OPERANDS" and the options, each on a line, with -h, --help and --version.
std::string UsageText(std::string_view name, std::string_view operands, std::span<const OptionSpec> specs);
// What a refused command line prints on standard error: "NAME: ERROR" and the usage line.
std::string RefusalText(std::string_view name, std::string_view operands, std::string_view error);
std::string VersionText(std::string_view name);

}  // namespace pc

// How the command processor reads one command line: the command word, the tail it hands on, and
// the redirections < > >> taken out of the line wherever they stand.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/ascii_text.h"

namespace pc::dos::shell {

struct CommandLine {
  std::string word;  // the command as typed: "copy", "C:", "TOOLS\STUB", "cd" of "cd.."
  std::string tail;  // what follows the word, redirections removed (a leading blank kept)
  std::string input;   // file after <, empty when none
  std::string output;  // file after > or >>, empty when none
  bool append = false; // >>
};

enum class ParseResult { kOk, kEmpty, kMissingFileName, kPipe };

ParseResult ParseCommandLine(std::string_view line, CommandLine& out);

// The words of a tail for the internal commands: split at blanks, tabs, commas, semicolons and
// equal signs, as the command processor splits them; a switch (/X) is a word of its own.
std::vector<std::string> CommandWords(std::string_view tail);

// A name made with a rename or copy mask: '?' keeps the source's character at that place, '*'
// the rest of the field (name, extension), as DOS makes the target names of REN and COPY.
std::string ApplyNameMask(std::string_view sourceName, std::string_view mask);

}  // namespace pc::dos::shell

/*
 * Turns a program's host arguments into a HostOptions and then into a machine ready to run.
 * ParseHostOptions comes first: it sorts the host options into fields, builds the DOS path and
 * command tail from the remaining operands, and has SplitCommandTail derive the argument vector
 * from that tail. SetUpMachine then takes the filled options, picks the machine, adds the drives
 * and resets DOS. Both report failure by returning false with a text in error.
 */
#include "platform/program_options.h"

#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

namespace pc {
namespace {

// Takes the last path component, cuts it to the eight characters of a DOS name and upper-cases it:
// /usr/bin/showpictures gives C:\SHOWPICT.EXE. An empty name, as when argc is 0, becomes PROGRAM.
std::string DefaultDosPath(std::string_view hostName) {
  if (auto slash = hostName.rfind('/'); slash != std::string_view::npos) {
    hostName.remove_prefix(slash + 1);
  }
  std::string name;
  for (char c : hostName.substr(0, 8)) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.empty()) name = "PROGRAM";
  return "C:\\" + name + ".EXE";
}

}  // namespace

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    if (i >= tail.size()) break;
    std::string word;
    bool quoted = false;
    while (i < tail.size() && (quoted || (tail[i] != ' ' && tail[i] != '\t'))) {
      // Before a double quote, each pair of backslashes yields one and an odd one left over makes
      // the quote literal. Three and a quote give one backslash and a quote character; two and a
      // quote give one backslash and leave the quote to toggle grouping on the next pass.
      // Elsewhere the whole run is kept, so C:\DIR comes through unchanged.
      if (tail[i] == '\\') {
        size_t n = 0;
        while (i < tail.size() && tail[i] == '\\') ++n, ++i;
        if (i < tail.size() && tail[i] == '"') {
          word.append(n / 2, '\\');
          if (n % 2) {
            word += '"';
            ++i;
          }
        } else {
          word.append(n, '\\');
        }
        continue;
      }
      if (tail[i] == '"') {
        // Inside quotes, "" stands for one quote.
        if (quoted && i + 1 < tail.size() && tail[i + 1] == '"') {
          word += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      word += tail[i++];
    }
    // Pushed even when empty, so a lone pair of quotes passes an empty argument.
    words.push_back(std::move(word));
  }
  return words;
}

std::span<const OptionSpec> HostOptionSpecs() {
  static constexpr OptionSpec kSpecs[] = {
      {"--machine", "FILE", "the PC (TOML); else DOS 5.00 with C: on ./C"},
      {"--drive", "X=DIR[,KIND]", "add or replace a drive (KIND: floppy, fixed ...)"},
      {"--screen", "terminal|none", "draw the PC's screen, or only print console text"},
      {"--keys", "FILE", "take the keys from a key script"},
      {"--transcript", "FILE", "write the screen at every key wait and at the end"},
      {"--transcript-attributes", "", "add the attribute planes to the transcript"},
  };
  return kSpecs;
}

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
  // Cleared first because drive words and arguments are appended below; a reused struct would keep
  // its old ones.
  options = HostOptions{};
  ParsedOptions parsed = ParseOptions(argc, argv, HostOptionSpecs(), true);
  if (parsed.outcome == OptionsOutcome::kRefused) {
    error = parsed.error;
    return false;
  }
  options.request = parsed.outcome;
  for (const GivenOption& o : parsed.options) {
    if (o.name == "--machine") options.machineFile = o.value;
    else if (o.name == "--drive") options.driveWords.push_back(o.value);
    else if (o.name == "--keys") options.front.keyScript = o.value;
    else if (o.name == "--transcript") options.front.transcript = o.value;
    else if (o.name == "--transcript-attributes") options.front.transcriptAttributes = true;
    else if (o.name == "--screen") {
      if (o.value == "terminal") options.front.screen = front::ScreenKind::kTerminal;
      else if (o.value == "none") options.front.screen = front::ScreenKind::kNone;
      else {
        error = "--screen wants terminal or none, not " + o.value;
        return false;
      }
    }
  }
  DosCommandLine& line = options.commandLine;
  auto word = parsed.operands.begin();
  line.argv.push_back(word != parsed.operands.end() ? *word++ : DefaultDosPath(argc > 0 ? argv[0] : ""));
  for (; word != parsed.operands.end(); ++word) {
    // The first word gets a blank before it too: operands X.EXE, A and B give a tail of four
    // characters, blank A blank B.
    line.tail += ' ';
    line.tail += *word;
  }
  if (line.tail.size() > kMaxCommandTail) {
    error = "the DOS command line is longer than " + std::to_string(kMaxCommandTail) + " characters";
    return false;
  }
  // Splitting the joined tail keeps argv and tail in agreement. An operand that holds a blank
  // therefore becomes two words unless it carries its own double quotes.
  for (auto& w : SplitCommandTail(line.tail)) line.argv.push_back(std::move(w));
  return true;
}

bool SetUpMachine(const HostOptions& options, const std::string& statePath, std::string& error) {
  struct stat st{};
  // A state file that is named but does not exist is no error: the default machine is used
  // instead.
  if (options.machineFile.empty() && !statePath.empty() && stat(statePath.c_str(), &st) == 0) {
    if (!pc::machine::LoadMachineState(statePath, error)) return false;
  } else if (!options.machineFile.empty()) {
    if (!pc::machine::LoadMachineFile(options.machineFile, error)) return false;
  } else {
    pc::machine::UseDefaultMachine();
  }
  for (const auto& word : options.driveWords) {
    if (!pc::machine::AddDriveWord(word, error)) return false;
  }
  dos::ResetDos();
  return true;
}

}  // namespace pc

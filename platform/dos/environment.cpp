/*
 * Holds the running program's environment as one list, loaded on first use and then kept, and
 * converts such lists to and from DOS environment blocks. Lookups and changes go through
 * ProgramEnvironment, so they share that list. Changes stay in memory and do not touch the host's
 * variables.
 */
#include "platform/dos/environment.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/dos/ascii_text.h"
#include "platform/machine/machine.h"

namespace pc::dos {
namespace {

struct EnvironmentState {
  bool loaded = false;
  std::vector<std::string> strings;
};

EnvironmentState& Env() {
  static EnvironmentState state;
  return state;
}

}  // namespace

const std::vector<std::string>& ProgramEnvironment() {
  EnvironmentState& e = Env();
  if (e.loaded) return e.strings;
  e.loaded = true;
  e.strings.clear();
  if (const char* file = std::getenv(kEnvironmentVariable); file != nullptr && *file != '\0') {
    std::ifstream in(file, std::ios::binary);
    // A file that opens decides the result even when its block is empty; only an unset, empty or
    // unopenable file name falls back to the machine's list.
    if (in) {
      std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      e.strings = EnvironmentStrings(block);
      return e.strings;
    }
  }
  for (const auto& [name, value] : machine::Machine().environment) {
    e.strings.push_back(name + "=" + value);
  }
  return e.strings;
}

std::optional<std::string> ProgramEnvironmentValue(std::string_view name) {
  return FindEnvironmentValue(ProgramEnvironment(), name);
}

void ResetProgramEnvironment() { Env() = EnvironmentState{}; }

void SetProgramEnvironmentValue(std::string_view name, std::string_view value) {
  // Loads the list first; otherwise a later first read would clear it and lose this change.
  ProgramEnvironment();
  std::string entry = std::string(name) + "=" + std::string(value);
  for (std::string& s : Env().strings) {
    size_t eq = s.find('=');
    // Comparing the position of '=' with the name's length keeps "PATH" from matching
    // "PATHEXT=..." and skips strings without '='.
    if (eq == name.size() && SameTextIgnoringCase(std::string_view(s).substr(0, eq), name)) {
      s = entry;
      return;
    }
  }
  Env().strings.push_back(entry);
}

std::optional<std::string> FindEnvironmentValue(const std::vector<std::string>& environment,
                                                std::string_view name) {
  for (const std::string& s : environment) {
    size_t eq = s.find('=');
    if (eq == name.size() && SameTextIgnoringCase(std::string_view(s).substr(0, eq), name)) {
      // Splits at the first '=' only, so "OPT=a=b" gives "a=b". With duplicate names the first one
      // wins.
      return s.substr(eq + 1);
    }
  }
  return std::nullopt;
}

// A list holding just "A=1" gives five bytes: the three characters, their NUL and the final NUL.
// An empty list gives a single NUL.
std::string EnvironmentBlock(const std::vector<std::string>& environment) {
  std::string block;
  for (const std::string& s : environment) {
    block += s;
    block += '\0';
  }
  block += '\0';
  return block;
}

std::vector<std::string> EnvironmentStrings(std::string_view block) {
  std::vector<std::string> strings;
  size_t pos = 0;
  // An empty string ends the block and anything after it is ignored; a last string without its NUL
  // is still taken, up to the end of the data.
  while (pos < block.size() && block[pos] != '\0') {
    size_t end = block.find('\0', pos);
    if (end == std::string_view::npos) end = block.size();
    strings.emplace_back(block.substr(pos, end - pos));
    pos = end + 1;
  }
  return strings;
}

std::optional<std::string> ReceivedCommandTail() {
  const char* tail = std::getenv(kTailVariable);
  // A variable that is set but empty gives an empty tail, which is distinct from nullopt.
  if (tail == nullptr) return std::nullopt;
  return std::string(tail);
}

}  // namespace pc::dos

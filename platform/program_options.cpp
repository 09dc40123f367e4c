#include "platform/program_options.h"

#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

namespace pc {
namespace {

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
    words.push_back(std::move(word));
  }
  return words;
}

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
  options = HostOptions{};
  int i = 1;
  auto value = [&](std::string_view option, std::string& out) {
    if (i + 1 >= argc) {
      error = std::string(option) + " needs a value";
      return false;
    }
    out = argv[++i];
    return true;
  };
  for (; i < argc; ++i) {
    std::string_view a = argv[i];
    std::string v;
    if (a == "--") {
      ++i;
      break;
    }
    if (a.rfind("--", 0) != 0) break;
    // --option=value is taken as well as --option value.
    std::string_view optionName = a.substr(0, a.find('='));
    bool inlineValue = optionName.size() < a.size();
    if (inlineValue) v = std::string(a.substr(optionName.size() + 1));
    auto take = [&](std::string& out) {
      if (inlineValue) {
        out = v;
        return true;
      }
      return value(optionName, out);
    };
    if (optionName == "--machine") {
      if (!take(options.machineFile)) return false;
    } else if (optionName == "--drive") {
      std::string word;
      if (!take(word)) return false;
      options.driveWords.push_back(word);
    } else if (optionName == "--keys") {
      if (!take(options.front.keyScript)) return false;
    } else if (optionName == "--transcript") {
      if (!take(options.front.transcript)) return false;
    } else if (optionName == "--transcript-attributes") {
      options.front.transcriptAttributes = true;
    } else if (optionName == "--screen") {
      std::string kind;
      if (!take(kind)) return false;
      if (kind == "terminal") options.front.screen = front::ScreenKind::kTerminal;
      else if (kind == "none") options.front.screen = front::ScreenKind::kNone;
      else {
        error = "--screen wants terminal or none, not " + kind;
        return false;
      }
    } else {
      error = "unknown option " + std::string(optionName) +
              " (host options: --machine FILE, --drive X=DIR[,KIND], --keys FILE, "
              "--screen terminal|none, --transcript FILE, --transcript-attributes, --)";
      return false;
    }
  }
  DosCommandLine& line = options.commandLine;
  line.argv.push_back(i < argc ? std::string(argv[i++]) : DefaultDosPath(argc > 0 ? argv[0] : ""));
  for (; i < argc; ++i) {
    line.tail += ' ';
    line.tail += argv[i];
  }
  if (line.tail.size() > kMaxCommandTail) {
    error = "the DOS command line is longer than " + std::to_string(kMaxCommandTail) + " characters";
    return false;
  }
  for (auto& w : SplitCommandTail(line.tail)) line.argv.push_back(std::move(w));
  return true;
}

bool SetUpMachine(const HostOptions& options, const std::string& statePath, std::string& error) {
  struct stat st{};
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

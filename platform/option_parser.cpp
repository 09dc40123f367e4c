/*
 * Sorts a command line into options and operands in one pass, driven by the caller's table of
 * OptionSpecs, and builds the texts that go with it. ParseOptions stops at the first help or
 * version request or the first error, and the outcome it sets tells the caller whether UsageText,
 * VersionText or RefusalText applies. UsageText lists the same table and adds the built-in options
 * itself, so a table need not hold --help or --version.
 */
#include "platform/option_parser.h"

#include <algorithm>

namespace pc {
namespace {

constexpr OptionSpec kHelp{"--help", "", "show this text and exit"};
constexpr OptionSpec kVersion{"--version", "", "show the set's version and exit"};

const OptionSpec* FindSpec(std::span<const OptionSpec> specs, std::string_view name) {
  for (const OptionSpec& s : specs)
    if (s.name == name) return &s;
  return nullptr;
}

// A lone "-" is an ordinary word, so it can be an operand or an option's value.
bool LooksLikeOption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv, std::span<const OptionSpec> specs, bool firstOperandEnds) {
  ParsedOptions out;
  auto refuse = [&](std::string error) {
    out.outcome = OptionsOutcome::kRefused;
    out.error = std::move(error);
    return out;
  };
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view word = argv[i];
    if (word == "--") {
      ++i;
      break;
    }
    if (!LooksLikeOption(word)) {
      if (firstOperandEnds) break;
      out.operands.emplace_back(word);
      continue;
    }
    // Words are judged in order: help after a bad option is not reached, and a bad option after
    // help is not looked at.
    if (word == "-h" || word == kHelp.name) {
      out.outcome = OptionsOutcome::kHelp;
      return out;
    }
    if (word == kVersion.name) {
      out.outcome = OptionsOutcome::kVersion;
      return out;
    }
    std::string_view name = word.substr(0, word.find('='));
    const OptionSpec* spec = name.rfind("--", 0) == 0 ? FindSpec(specs, name) : nullptr;
    if (!spec) return refuse("unknown option " + std::string(name));
    // The name views the spec's text, not argv, so the table's strings must outlive the result.
    GivenOption given{spec->name, {}};
    // "--name=" counts as a value given, an empty one.
    if (name.size() < word.size()) {
      if (spec->value.empty()) return refuse("option " + std::string(name) + " takes no value");
      given.value = std::string(word.substr(name.size() + 1));
    } else if (!spec->value.empty()) {
      if (i + 1 >= argc || LooksLikeOption(argv[i + 1])) {
        return refuse("option " + std::string(name) + " needs a value (" + std::string(spec->value) + ")");
      }
      given.value = argv[++i];
    }
    out.options.push_back(std::move(given));
  }
  // Whatever ended the loop, the rest is copied as it stands, dashes included.
  for (; i < argc; ++i) out.operands.emplace_back(argv[i]);
  return out;
}

std::string ProgramNameOf(const char* argv0) {
  std::string name = argv0 && *argv0 ? argv0 : "program";
  if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  return name;
}

std::string UsageText(std::string_view name, std::string_view operands, std::span<const OptionSpec> specs) {
  std::vector<std::pair<std::string, std::string_view>> lines;
  for (const OptionSpec& s : specs) {
    std::string left(s.name);
    if (!s.value.empty()) left += " " + std::string(s.value);
    lines.emplace_back(left, s.help);
  }
  lines.emplace_back("-h, --help", kHelp.help);
  lines.emplace_back("--version", kVersion.help);
  size_t width = 0;
  for (const auto& [left, help] : lines) width = std::max(width, left.size());
  std::string text = "Usage: " + std::string(name) + " " + std::string(operands) + "\n\nOptions:\n";
  for (const auto& [left, help] : lines) {
    // Each left part is padded to the widest plus two blanks, so the help texts line up.
    text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(help) + "\n";
  }
  return text;
}

std::string RefusalText(std::string_view name, std::string_view operands, std::string_view error) {
  return std::string(name) + ": " + std::string(error) + "\nUsage: " + std::string(name) + " " +
         std::string(operands) + "\n(" + std::string(name) + " --help lists the options)\n";
}

std::string VersionText(std::string_view name) {
  return std::string(name) + " (Brimhollow installation set) " + std::string(kSetVersion) + "\n";
}

}  // namespace pc

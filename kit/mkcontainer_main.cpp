// mkcontainer OUT --module FILE [--label TEXT] [--script FILE] [--leading FILE]
// Writes a container that meridune can start from.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "kit/container_writer.h"
#include "platform/option_parser.h"

namespace {

// Serves both the parser and the usage text, so an option added here also needs its branch in
// main's loop.
constexpr pc::OptionSpec kOptions[] = {
    {"--module", "FILE", "the language module (ENGLISH.LRM) to bind"},
    {"--no-module", "", "bind none (the engine then needs one from elsewhere)"},
    {"--label", "TEXT", "the module's label (default [ENGLISH.LRM ])"},
    {"--script", "FILE", "embed this script (its lines end in CR LF)"},
    {"--keep-line-ends", "", "embed the script as given, LF-only lines too"},
    {"--leading", "FILE", "the bytes before the parts (the program image)"},
};
constexpr std::string_view kOperands = "OUT (--module FILE | --no-module) [OPTION]...";

// An empty file counts as read; false means that it could not be opened. Binary mode keeps CR LF
// as it is, which the line-end check in main relies on.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

// OUT is opened only after the command line, the input files and the script's line ends have
// passed, so a refused run leaves an existing file untouched.
int main(int argc, char** argv) {
  const std::string name = pc::ProgramNameOf(argc > 0 ? argv[0] : nullptr);
  pc::ParsedOptions parsed = pc::ParseOptions(argc, argv, kOptions, false);
  // Returns the exit code, so that a caller can print the reason and leave main in one statement.
  auto refuse = [&](const std::string& why) {
    std::cerr << pc::RefusalText(name, kOperands, why);
    return 2;
  };
  if (parsed.outcome == pc::OptionsOutcome::kHelp) {
    std::cout << pc::UsageText(name, kOperands, kOptions)
              << "\nWrites a container that meridune starts from. Exit codes: 0 written, 1 a file\n"
                 "could not be read or written, 2 a wrong command line or a script the engine\n"
                 "cannot read.\n";
    return 0;
  }
  if (parsed.outcome == pc::OptionsOutcome::kVersion) {
    std::cout << pc::VersionText(name);
    return 0;
  }
  if (parsed.outcome == pc::OptionsOutcome::kRefused) return refuse(parsed.error);
  if (parsed.operands.size() != 1) return refuse(parsed.operands.empty() ? "no OUT file named" : "more than one OUT file named");
  kit::ContainerParts parts;
  bool moduleGiven = false, noModule = false, keepLineEnds = false;
  std::string scriptPath;
  // Options apply in the order given, so the last of a repeated option wins.
  for (const pc::GivenOption& o : parsed.options) {
    std::vector<std::uint8_t> bytes;
    // This and the next two options name no file; each must continue before the read below, which
    // would take its value for a path.
    if (o.name == "--label") {
      parts.moduleLabel = o.value;
      continue;
    }
    if (o.name == "--no-module") {
      noModule = true;
      continue;
    }
    if (o.name == "--keep-line-ends") {
      keepLineEnds = true;
      continue;
    }
    if (!ReadWhole(o.value, bytes)) {
      std::cerr << name << ": " << o.value << ": cannot read\n";
      return 1;
    }
    if (o.name == "--module") parts.languageModule = bytes, moduleGiven = true;
    else if (o.name == "--script") parts.script = std::string(bytes.begin(), bytes.end()), scriptPath = o.value;
    else if (o.name == "--leading") parts.leading = bytes;
  }
  // Equal flags mean both or neither were given; exactly one is required.
  if (moduleGiven == noModule) {
    return refuse(moduleGiven ? "--module and --no-module exclude each other"
                              : "no language module: give --module FILE (the engine stops with error 2231 "
                                "without one), or --no-module when it comes from elsewhere");
  }
  // Checked after the loop because --keep-line-ends may follow --script on the command line.
  if (parts.script && !keepLineEnds) {
    // The result is a line number for the message, with 0 for no such line.
    if (std::size_t line = kit::FirstLoneLineFeed(*parts.script)) {
      std::cerr << name << ": " << scriptPath << ":" << line
                << ": the line ends with LF alone; the engine reads CR LF line ends and would take the "
                   "script for one long line (--keep-line-ends embeds it as given)\n";
      return 2;
    }
  }
  const std::string& outPath = parsed.operands[0];
  std::vector<std::uint8_t> container = kit::BuildContainer(parts);
  std::ofstream out(outPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(container.data()), static_cast<std::streamsize>(container.size()));
  // Also catches a failed open: the stream then stays failed and the write does nothing.
  if (!out) {
    std::cerr << name << ": " << outPath << ": cannot write\n";
    return 1;
  }
  return 0;
}

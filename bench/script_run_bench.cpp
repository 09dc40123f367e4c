// Compiles and runs a generated 20,000-line script through the whole engine, as a headless run
// has it: the script in C:\INSTALL.EXE, its variables defined, assignments with arithmetic and
// text expansion, Ifs on real conditions, procedure calls and an InCase block on a menu's choice.
// Prints lines per second for the compile and statements per second for the run, and fails
// unless the run reaches EndScript with exit code 0.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/container_writer.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/engine/start_engine.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/program.h"

using namespace meridune;
namespace fs = std::filesystem;

namespace {

constexpr int ScriptLines = 20000;
using Clock = std::chrono::steady_clock;


// The menu's first item is chosen, so each InCase runs its =1 case; Work's If takes its Else
// branch until [Counter] passes 1000.
std::vector<std::string> GenerateScript() {
  std::vector<std::string> lines = {"DefineVariables",
             "  Number [Counter] := 0",
             "  Number [Total] := 0",
             "  Text [Agent] := PAT",
             "  Text [Report] := none",
             "  Logical [Seen] := n",
             "EndDefineVariables",
             "Procedure Work",
             "  [Counter] := [Counter] + 1",
             "  If [Counter] > 1000",
             "    [Counter] := 0",
             "  Else",
             "    [Total] := ([Total] + [Counter] * 3) / 2",
             "  EndIf",
             "EndProcedure",
             "GetMenuChoice UseHeader \"Tables\"",
             "Rate tables",
             "Letter templates",
             "EndGetMenuChoice"};
  const std::vector<std::string> block = {"Do Work",
                                          "[Report] := [Agent] has [Total] points after [Counter] calls",
                                          "If [Report] contains points",
                                          "  [Seen] := y",
                                          "EndIf",
                                          "InCase choice is",
                                          "=1: [Total] := [Total] - 1",
                                          "=2: [Total] := [Total] + 1",
                                          "EndInCase"};
  while (lines.size() + block.size() < ScriptLines) lines.insert(lines.end(), block.begin(), block.end());
  while (lines.size() < ScriptLines - 1) lines.push_back("[Counter] := [Counter] - 0");
  lines.push_back("EndScript");
  return lines;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The screen's lines that carry an error box's text, for naming the error of a failed run.
std::string ErrorLinesOnScreen() {
  std::string found;
  const auto cells = pc::bios::Cells();
  for (int row = 0; row < pc::bios::kRows; ++row) {
    std::string line;
    for (int column = 0; column < pc::bios::kColumns; ++column)
      line += static_cast<char>(cells[row * pc::bios::kColumns + column] & 0xFF);
    if (line.find("rror") != std::string::npos) found += " [" + line.substr(line.find_first_not_of(' ')) + "]";
  }
  return found;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The times at which the engine's start-up trace names its steps.
struct StepTimes {
  std::optional<Clock::time_point> compiling, windowing, interpreter;
  std::string console;
};

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("brim-script-bench-" + std::to_string(getpid()));
  fs::create_directories(root / "C");
  pc::machine::MachineConfig machine;
  pc::machine::DriveConfig c;
  c.disks.push_back({.root = (root / "C").string()});
  machine.drives['C' - 'A'] = c;
  pc::machine::UseMachine(machine);
  pc::dos::ResetDos();

  const std::vector<std::string> lines = GenerateScript();
  kit::ContainerParts parts;
  parts.leading.assign(3000, 'M');
  std::string script;
  for (const std::string& line : lines) script += line + "\r\n";
  parts.script = script;
  parts.languageModule = ReadFile(BRIM_BIN_DIR "/ENGLISH.LRM");
  const std::vector<std::uint8_t> container = kit::BuildContainer(parts);
  std::ofstream(root / "C" / "INSTALL.EXE", std::ios::binary)
      .write(reinterpret_cast<const char*>(container.data()), static_cast<std::streamsize>(container.size()));

  StepTimes steps;
  pc::dos::SetConsoleSink([&](std::string_view text) {
    steps.console += text;
    const auto now = Clock::now();
    if (text.find("Compiling script") != std::string_view::npos) steps.compiling = now;
    if (text.find("Initializing windowing") != std::string_view::npos) steps.windowing = now;
    if (text.find("Calling script interpreter") != std::string_view::npos) steps.interpreter = now;
  });
  // Enter chooses the menu's first item; any further wait is a box the script did not mean.
  int keyWaits = 0;
  std::string unexpectedBox;
  pc::bios::SetKeySource({.wait =
                              [&](std::string_view) {
                                if (++keyWaits > 1) {
                                  unexpectedBox = ErrorLinesOnScreen();
                                  pc::EndProgram(124);
                                }
                                pc::bios::TypeKey(0x1C0D);
                              },
                          .poll = [] {}});

  int exitCode = -1;
  try {
    StartEngine(std::vector<std::string>{"C:\\INSTALL.EXE", "-DG1"});
  } catch (const pc::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  const auto finished = Clock::now();
  pc::dos::SetConsoleSink({});
  pc::bios::SetKeySource({});
  pc::dos::ResetDos();
  std::error_code ec;
  fs::remove_all(root, ec);

  if (!steps.compiling || !steps.windowing || !steps.interpreter || exitCode != 0) {
    const int line = ScriptPosition.CurrentLine;
    const std::string text = line >= 0 && line < static_cast<int>(lines.size()) ? lines[line] : "";
    std::fprintf(stderr,
                 "bench_script_run: the run did not reach EndScript: exit code %d, script error %d, "
                 "at line %d \"%s\", after %ld statements%s%s\n",
                 exitCode, ScriptErrorCode, line + 1, text.c_str(), static_cast<long>(StatementsRun),
                 keyWaits > 1 ? "; it waited for a key on the screen:" : "", unexpectedBox.c_str());
    return 1;
  }
  const double compileSeconds = Seconds(*steps.windowing - *steps.compiling);
  const double runSeconds = Seconds(finished - *steps.interpreter);
  std::printf("compile: %d lines in %.4f s, %.0f lines/s\n", ScriptLines, compileSeconds, ScriptLines / compileSeconds);
  std::printf("run: %ld statements in %.4f s, %.0f statements/s (exit code %d)\n", static_cast<long>(StatementsRun),
              runSeconds, static_cast<long>(StatementsRun) / runSeconds, exitCode);
  return 0;
}

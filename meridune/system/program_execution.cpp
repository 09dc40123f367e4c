#include "meridune/system/program_execution.h"

#include "meridune/screen/screen_start.h"
#include "meridune/system/machine_queries.h"
#include "meridune/script/run_settings.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/dos/exec.h"
#include "platform/program.h"

namespace meridune {

std::int32_t DosExitCode = 0;
std::int32_t DosErrorCode = 0;

// The plain path through the emulated PC's program start: no screen preparation, no key at the
// end, no program search along PATH and no swapping. Those come with the program-execution
// services themselves.

namespace {

std::uint16_t ResultOfExec(std::uint16_t dosError) {
  if (dosError == pc::dos::kFileNotFound || dosError == pc::dos::kPathNotFound) return 512;
  if (dosError != pc::dos::kOk) return static_cast<std::uint16_t>(768 + (dosError & 0xFF));
  return pc::dos::GetReturnCode();
}

bool PathMatchesFile(std::string_view path) {
  pc::dos::FindData found;
  return pc::dos::FindFirst(path, pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrSystem |
                                      pc::dos::kAttrArchive, found) == pc::dos::kOk;
}

bool HasExtension(std::string_view path) {
  std::size_t name = path.find_last_of("\\:/");
  return path.find('.', name == std::string_view::npos ? 0 : name + 1) != std::string_view::npos;
}

}  // namespace

bool FindChainedProgram(std::string& path) {
  if (path.empty()) return false;
  if (PathMatchesFile(path)) return true;
  if (HasExtension(path)) return false;
  for (const char* extension : {".COM", ".EXE"}) {
    if (PathMatchesFile(path + extension)) {
      path += extension;
      return true;
    }
  }
  return false;
}

void StoreProgramResult(std::uint16_t result) {
  DosExitCode = result;
  if (result < 256) {
    DosErrorCode = 0;
    return;
  }
  switch (result) {
    case 256: DosErrorCode = 128; break;
    case 512: DosErrorCode = ProgramNotFoundCode; break;
    case 1024: DosErrorCode = 130; break;
    case 1280: DosErrorCode = 131; break;
    default: DosErrorCode = result & 0xFF; break;
  }
  DosExitCode = 0;
}

std::uint16_t ExecWithSwapOut(std::string_view program, std::string_view tail, bool, std::uint16_t,
                              const std::vector<std::string>* environment) {
  std::string path(program);
  if (path.empty()) path = pc::dos::ProgramEnvironmentValue("COMSPEC").value_or("");
  if (path.empty()) return 512;
  return ResultOfExec(pc::dos::ExecProgram(path, tail, environment));
}

void RunDosCommand(std::string_view command, const ScreenCorners&, std::string_view, bool, bool useSecond, bool,
                   bool swapOut) {
  std::string program;
  std::string tail;
  if (useSecond) {
    tail = "/e:" + std::to_string(GetMasterEnvironmentSize() + 512u) + " /c " + std::string(command);
  } else {
    std::size_t blank = command.find(' ');
    program = command.substr(0, blank);
    if (blank != std::string_view::npos) tail = command.substr(blank + 1);
  }
  StoreProgramResult(ExecWithSwapOut(program, tail, true, swapOut ? 0xFFFF : 0));
}

void RunShellCommand(std::string_view command, const ScreenCorners& corners, std::string_view colour, bool quietly,
                     bool prompt) {
  RunDosCommand(command, corners, colour, quietly, true, prompt, false);
}

std::uint16_t ChainToProgram(std::string_view commandLine) {
  std::size_t blank = commandLine.find(' ');
  std::string program(commandLine.substr(0, blank));
  std::string tail = blank == std::string_view::npos ? "" : std::string(commandLine.substr(blank));
  if (!FindChainedProgram(program)) return 512;
  bool cleanedUp = false;
  const std::uint16_t error = pc::dos::ChainToProgram(program, tail, [&] {
    cleanedUp = true;
    ExitCleanup();
    pc::dos::ConsoleWrite("\nLoading " + program + "...");
  });
  // Nothing of the engine is left to go on with once its clean-up has run.
  if (cleanedUp) pc::EndProgram(ScriptExitCode(31));
  return ResultOfExec(error);
}

}  // namespace meridune

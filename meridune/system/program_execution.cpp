/*
 * Starts programs and turns the way they ended into DosExitCode and DosErrorCode. RunDosCommand
 * prepares the screen and splits the command, ExecWithSwapOut finds the file and calls the swap
 * kernel, ResultOfKernel decodes the answer and StoreProgramResult sets the two variables.
 * ChainToProgram is the other way out: it gives up the engine for the new program. ChildStartSeen
 * is shared by the functions around the kernel call and holds one start at a time, so starts must
 * not nest.
 */
#include "meridune/system/program_execution.h"

#include "meridune/screen/colours.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/screen_start.h"
#include "meridune/screen/screen_state.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/machine_queries.h"
#include "meridune/script/checked_alloc.h"
#include "meridune/system/program_search.h"
#include "meridune/system/swap_kernel.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/exec.h"
#include "platform/dos/memory.h"
#include "platform/program.h"

namespace meridune {

// StoreProgramResult clears both before setting one, so at most one of them is nonzero after a
// program.
std::int32_t DosExitCode = 0;
std::int32_t DosErrorCode = 0;

namespace {

constexpr int kReturnMessage = 135;
constexpr std::size_t kChainedArgumentLimit = 18;

// Sets the screen attribute and background for the program's screen and puts them back.
class ProgramScreen {
 public:
  // The old values are saved in the initializer list, before the body overwrites them. The
  // destructor puts them back on an exception too.
  explicit ProgramScreen(std::uint16_t attr) : attr_(Screen.ScreenAttr), background_(Screen.BackgroundChar) {
    Screen.ScreenAttr = attr;
    Screen.BackgroundChar = ' ';
  }
  ~ProgramScreen() {
    Screen.ScreenAttr = attr_;
    Screen.BackgroundChar = background_;
  }
  ProgramScreen(const ProgramScreen&) = delete;
  ProgramScreen& operator=(const ProgramScreen&) = delete;

 private:
  std::uint16_t attr_;
  std::uint8_t background_;
};

// Message 135 under what the program left on the screen, then a key typed after it.
void WaitForReturnKey() {
  pc::dos::ConsoleWrite("\n" + MessageText(kReturnMessage));
  std::uint16_t key = 0;
  // GetKey gives 0 while there is no key to act on, so it is asked again until a key comes.
  while ((key = GetKey(0)) == 0) {
  }
  if (key == kKeyCtrlX) ConfirmAbort();
}

// The kernel's word folds a swap file that failed and a child ended by Ctrl-C with exit code 0 into
// one 256: whether the child was started, and what DOS answered, tells them apart.
struct ChildStartRecord {
  // Set as soon as the kernel reaches the child start, even when DOS then refuses the program;
  // Error tells the two apart.
  bool Started = false;
  std::uint16_t Error = 0;
  ChildStart Outer = nullptr;
};
// A global, because RecordedChildStart is a plain function and has no object to keep the record
// in.
ChildStartRecord ChildStartSeen;

std::uint16_t RecordedChildStart(std::string_view path, std::string_view tail,
                                 const std::vector<std::string>* environment) {
  ChildStartSeen.Started = true;
  ChildStartSeen.Error = ChildStartSeen.Outer(path, tail, environment);
  return ChildStartSeen.Error;
}

class ChildStartWatch {
 public:
  ChildStartWatch() {
    // Clears what the previous start left and saves the current starter. This must come before the
    // next line: otherwise Outer would be RecordedChildStart itself, which would then call itself
    // without end.
    ChildStartSeen = {.Outer = StartChildOf};
    StartChildOf = RecordedChildStart;
  }
  ~ChildStartWatch() { StartChildOf = ChildStartSeen.Outer; }
  ChildStartWatch(const ChildStartWatch&) = delete;
  ChildStartWatch& operator=(const ChildStartWatch&) = delete;
};

ProgramResult ResultOfKernel(std::uint16_t word) {
  // Once the child start was reached, the word is a DOS return code and no kernel error. With the
  // start recorded and no error, 256 means Ctrl-C with exit code 0.
  if (ChildStartSeen.Started) {
    if (ChildStartSeen.Error != pc::dos::kOk) return {ProgramOutcome::Refused, static_cast<std::uint8_t>(ChildStartSeen.Error)};
    return ResultOfReturnCode(word);
  }
  if (word == SwapFileFailedResult) return {ProgramOutcome::SwapFileFailed, 0};
  if (word == KernelPlacementResult) return {ProgramOutcome::KernelMisplaced, 0};
  // What is left carries the error code on top of ExecRefusedResult.
  return {ProgramOutcome::Refused, static_cast<std::uint8_t>(word - ExecRefusedResult)};
}

}  // namespace

// Folds the result into one number, which loses some differences: Ctrl-C with code 0 and a failed
// swap file both give 256, a critical abort with code 0 and a program not found both give 512.
// Code that must tell them apart has to look at Kind.
std::uint16_t ProgramResult::Word() const {
  switch (Kind) {
    case ProgramOutcome::Exited: return Code;
    case ProgramOutcome::CtrlC: return static_cast<std::uint16_t>(256 + Code);
    case ProgramOutcome::CriticalAbort: return static_cast<std::uint16_t>(512 + Code);
    case ProgramOutcome::Resident:
    case ProgramOutcome::Refused: return static_cast<std::uint16_t>(768 + Code);
    case ProgramOutcome::SwapFileFailed: return 256;
    case ProgramOutcome::NotFound: return 512;
    case ProgramOutcome::NoEnvironmentMemory: return 1024;
    case ProgramOutcome::KernelMisplaced: return 1280;
  }
  return 0;
}

ProgramResult ResultOfReturnCode(std::uint16_t returnCode) {
  static constexpr ProgramOutcome kByType[] = {ProgramOutcome::Exited, ProgramOutcome::CtrlC,
                                               ProgramOutcome::CriticalAbort, ProgramOutcome::Resident};
  // The high byte is how the program ended, the low byte its exit code: 0x0103 is Ctrl-C with code
  // 3, 0x0005 a normal end with code 5. A type above 3 counts as a normal end.
  const unsigned type = returnCode >> 8;
  return {type < 4 ? kByType[type] : ProgramOutcome::Exited, static_cast<std::uint8_t>(returnCode & 0xFF)};
}

ProgramResult ResultOfExec(std::uint16_t dosError) {
  if (dosError != pc::dos::kOk) return {ProgramOutcome::Refused, static_cast<std::uint8_t>(dosError & 0xFF)};
  return ResultOfReturnCode(pc::dos::GetReturnCode());
}

// A normal end sets the exit code and every other outcome the error code. A program that stays
// resident with code 0 leaves both at 0, just like a normal end with code 0.
void StoreProgramResult(const ProgramResult& result) {
  DosExitCode = 0;
  DosErrorCode = 0;
  switch (result.Kind) {
    case ProgramOutcome::Exited: DosExitCode = result.Code; return;
    // An exit code of 0 reads as the word 256 or 512 alone, and maps as those do.
    case ProgramOutcome::CtrlC: DosErrorCode = result.Code == 0 ? 128 : result.Code; return;
    case ProgramOutcome::CriticalAbort: DosErrorCode = result.Code == 0 ? ProgramNotFoundCode : result.Code; return;
    case ProgramOutcome::Resident:
    case ProgramOutcome::Refused: DosErrorCode = result.Code; return;
    case ProgramOutcome::SwapFileFailed: DosErrorCode = 128; return;
    case ProgramOutcome::NotFound: DosErrorCode = ProgramNotFoundCode; return;
    case ProgramOutcome::NoEnvironmentMemory: DosErrorCode = 130; return;
    case ProgramOutcome::KernelMisplaced: DosErrorCode = 131; return;
  }
}

ProgramResult ExecWithSwapOut(std::string_view program, std::string_view tail, bool swapAllowed,
                              std::uint16_t threshold, const std::vector<std::string>* environment) {
  std::string path(program);
  std::string arguments(tail);
  if (!FindProgram(path)) return {ProgramOutcome::NotFound, 0};
  if (IsBatchFile(path)) {
    // DOS loads no batch file as a program: the command processor runs it.
    arguments = "/c " + path + (arguments.empty() ? "" : " " + arguments);
    path.clear();
    if (!FindProgram(path)) return {ProgramOutcome::NotFound, 0};
  }
  if (environment) {
    // Each string takes its length and a closing zero, and the block one more zero: "A=1" and
    // "B=2" need 1 + 4 + 4 = 9 bytes.
    std::size_t size = 1;
    for (const std::string& text : *environment) size += text.size() + 1;
    if (static_cast<std::size_t>(GetFreeRunMemory()) < size) return {ProgramOutcome::NoEnvironmentMemory, 0};
  }
  std::uint8_t method = 0;
  std::string swapFile;
  if (swapAllowed && !ChooseSwapMethod(threshold, GetTempDirectory(), method, swapFile))
    return {ProgramOutcome::SwapFileFailed, 0};
  // The kernel refuses a tail longer than DOS hands a child: a cut tail could be another command
  // ("DEL C:\TEMP\*.TMP" cut to "DEL C:\").
  ChildStartWatch watch;
  // The record is read while the watch is still in scope; the earlier starter comes back only
  // after that.
  return ResultOfKernel(SwapKernel(method, swapFile, path, arguments, environment));
}

void RunDosCommand(std::string_view command, const ScreenCorners&, std::string_view colour, bool quietly,
                   bool useSecond, bool prompt, bool swapOut) {
  std::string program;
  std::string tail;
  if (useSecond) {
    // The program name stays empty here, which selects the command processor; the whole command
    // follows /c.
    tail = "/e:" + std::to_string(GetMasterEnvironmentSize() + 512u) + " /c " + std::string(command);
  } else {
    const std::size_t blank = command.find(' ');
    program = command.substr(0, blank);
    if (blank != std::string_view::npos) tail = command.substr(blank + 1);
  }
  std::string phrase(colour);
  const std::uint16_t attr = EqualsNoCase(phrase, "NONE") ? 0x0700 : ParseColourPair(phrase);
  // Declared before the saved screen state, so it is destroyed after it.
  ProgramScreen programScreen(attr);
  ScreenStateScope saved;
  if (!quietly) {
    FillScreenCells(0, kScreenCells, ' ', attr);
    SetCursorVisible(true);
  }
  MoveCursorTo(1, 1);
  // Swapping is allowed either way; swapout only raises the threshold given to ChooseSwapMethod
  // from 0 to the highest 16-bit value.
  StoreProgramResult(ExecWithSwapOut(program, tail, true, swapOut ? 0xFFFF : 0));
  // The program may have changed the blink mode, so it is set again before the engine draws.
  SetBlinkMode(false);
  // Quietly wins over Prompt, which is true by default: a quiet program is not followed by a wait
  // for a key.
  if (prompt && !quietly) WaitForReturnKey();
  if (!quietly) SetCursorVisible(false);
}

void RunShellCommand(std::string_view command, const ScreenCorners& corners, std::string_view colour, bool quietly,
                     bool prompt) {
  RunDosCommand(command, corners, colour, quietly, true, prompt, false);
}

bool FindChainedProgram(std::string& path) {
  if (path.empty()) return false;
  if (PathMatchesFile(path)) return true;
  const std::size_t name = path.find_last_of("\\:/");
  // Only a dot in the last part of the path counts as an extension. C:\A.B\PROG still gets .COM or
  // .EXE tried, while a missing GO.XYZ is given up at once.
  if (path.find('.', name == std::string::npos ? 0 : name + 1) != std::string::npos) return false;
  return AddComOrExe(path);
}

ProgramResult ChainToProgram(std::string_view commandLine) {
  // Single blanks part the words: a run of blanks gives empty arguments.
  std::vector<std::string> words{""};
  for (char c : commandLine) {
    if (c == ' ') {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  // A copy, since the search may add an extension; the loading message shows the word as it was
  // typed.
  std::string program = words.front();
  if (!FindChainedProgram(program)) return {ProgramOutcome::NotFound, 0};
  std::string tail;
  // Empty words count towards the limit of 18 as well, and words beyond it are not passed on.
  // "PROG A  B" with two blanks gives the tail " A  B".
  for (std::size_t i = 1; i < words.size() && i <= kChainedArgumentLimit; ++i) tail += " " + words[i];
  // DOS refuses a tail over 126 characters before anything is torn down.
  bool cleanedUp = false;
  // The callback runs the clean-up only when the chain is about to go ahead, so a refusal before
  // it leaves the engine working.
  const std::uint16_t error = pc::dos::ChainToProgram(program, tail, [&] {
    cleanedUp = true;
    ExitCleanup();
    pc::dos::ConsoleWrite("\nLoading " + words.front() + "...");
  });
  // Nothing of the engine is left to go on with once its clean-up has run.
  if (cleanedUp) pc::EndProgram(ScriptExitCode(31));
  return ResultOfExec(error);
}

}  // namespace meridune

/*
 * Reads the statements that start programs and hands them to the execution functions. HandleRun
 * expands the text, lets ScanRunOptions cut the options off its end, and then chains to the
 * program, runs it directly or runs it through the command processor. HandleExitToDos opens an
 * interactive command processor and puts the engine's screen back afterwards; it stores no program
 * result.
 */
#include "meridune/system/program_commands.h"

#include <array>
#include <vector>

#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/common/text_routines.h"
#include "meridune/script/conditions.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/machine/machine_queries.h"
#include "meridune/script/script_error_numbers.h"
#include "platform/dos/console.h"
#include "platform/dos/environment.h"
#include "platform/dos/exec.h"

namespace meridune {

namespace {

constexpr int kPromptMessage = 207;
constexpr int kOneMomentMessage = 58;

// One option word, compared whole: a word that merely begins like one (swapout.txt) is the
// program's own argument. False when the word is no option.
bool TakeOption(std::string_view word, RunOptions& options) {
  // The value is kept beside the field because noprompt switches off a field that starts out true.
  struct Flag {
    std::string_view Word;
    bool RunOptions::*Field;
    bool Value;
  };
  static constexpr std::array<Flag, 5> kFlags = {{
      {"quietly", &RunOptions::Quietly, true},
      {"noprompt", &RunOptions::Prompt, false},
      {"usesecond", &RunOptions::UseSecond, true},
      {"swapout", &RunOptions::SwapOut, true},
      {"noreturn", &RunOptions::NoReturn, true},
  }};
  for (const Flag& flag : kFlags) {
    if (EqualsNoCase(word, flag.Word)) {
      options.*(flag.Field) = flag.Value;
      return true;
    }
  }
  // Accepted without setting anything, so that the word is cut off and does not reach the program
  // as an argument.
  if (EqualsNoCase(word, "NoFrame")) return true;
  if (IsXyPosition(word)) {
    int column = 0, row = 0;
    // A word that looks like a position but has something left over is an error, not an argument
    // of the program.
    if (ParseXyPosition(word, column, row) != word.size()) Fail(BadPositionError);
    // The words are read from the end, so the position written last fills elements 0 and 1 and the
    // one before it fills 2 and 3.
    const std::size_t at = options.CornerCount == 0 ? 0 : 2;
    options.Corners[at] = static_cast<std::uint16_t>(column);
    options.Corners[at + 1] = static_cast<std::uint16_t>(row);
    ++options.CornerCount;
    return true;
  }
  // An empty word would match with 0 == 0, hence the second test.
  if (ColourPhraseLength(word) == word.size() && !word.empty()) {
    options.Colour = word;
    return true;
  }
  return false;
}

// The environment block's size as the command processor's /e: switch gives it.
std::string EnvironmentSwitch() { return "/e:" + std::to_string(GetMasterEnvironmentSize() + 512u); }

}  // namespace

RunOptions ScanRunOptions(std::string command) {
  RunOptions options;
  CollapseBlanks(command);
  // The first word is the program, whatever it spells.
  for (std::size_t blank = command.rfind(' '); blank != std::string::npos; blank = command.rfind(' ')) {
    // The first word from the end that is no option stops the scan: in "EDIT quietly A.TXT
    // noprompt" only noprompt is taken, and quietly stays an argument.
    if (!TakeOption(std::string_view(command).substr(blank + 1), options)) break;
    command.erase(blank);
  }
  CollapseBlanks(command);
  // Quotes come off after the scan. Until then a closing quote keeps the last word from matching
  // an option, so a quoted "EDIT quietly" keeps both words.
  StripQuotes(command);
  CollapseBackslashes(command);
  if (command.empty()) Fail(NoCommandError);
  options.Command = command;
  return options;
}

void HandleRun() {
  if (!HasArgument(0)) Fail(NoCommandError);
  std::string text(ArgumentRest(0));
  ExpandText(text);
  RunOptions options = ScanRunOptions(text);
  if (options.NoReturn) {
    // The program must be there before the engine tears itself down for it.
    std::size_t blank = options.Command.find(' ');
    // A copy, because FindChainedProgram may add an extension to it; the command itself is passed
    // on as written.
    std::string program = options.Command.substr(0, blank);
    if (!FindChainedProgram(program)) {
      StoreProgramResult({ProgramOutcome::NotFound, 0});
      return;
    }
    // Coming back from here means the clean-up has not run, so the script can go on with the
    // stored error.
    StoreProgramResult(ChainToProgram(options.Command));
    return;
  }
  if (options.CornerCount == 1) Fail(OneCornerError);
  // The other two statements go through the command processor whatever their options say, so
  // usesecond and swapout matter for Run alone.
  if (IsCurrentCommand("Run")) {
    RunDosCommand(options.Command, options.Corners, options.Colour, options.Quietly, options.UseSecond,
                  options.Prompt, options.SwapOut);
  } else {
    RunShellCommand(options.Command, options.Corners, options.Colour, options.Quietly, options.Prompt);
  }
}

void HandleExitToDos() {
  const bool swapOut = EqualsNoCase(ArgumentRest(0), "swapout");
  const std::uint16_t savedAttr = Screen.ScreenAttr;
  const std::uint8_t savedBackground = Screen.BackgroundChar;
  Screen.ScreenAttr = 0x0700;
  Screen.BackgroundChar = ' ';
  std::vector<std::uint16_t> cells(kScreenCells);
  // The cells must be read before the fill below overwrites them.
  ReadScreenCells(0, cells);
  FillScreenCells(0, kScreenCells, ' ', 0x0700);
  MoveCursorTo(1, 1);
  SetCursorVisible(true);

  const std::string tail = EnvironmentSwitch();
  pc::dos::SetProgramEnvironmentValue("PROMPT", MessageText(kPromptMessage));
  if (swapOut) {
    pc::dos::ConsoleWrite("\n" + MessageText(kOneMomentMessage));
    // An empty program name stands for the command processor. The tail has no /c, so it stays open
    // until the user leaves it.
    ExecWithSwapOut("", tail, true, 0xFFFF);
  } else {
    // A plain spawn: the command processor inherits the engine's environment with its PROMPT.
    std::string shell = pc::dos::ProgramEnvironmentValue("COMSPEC").value_or("");
    if (!shell.empty()) pc::dos::ExecProgram(shell, tail);
  }

  SetCursorVisible(false);
  WriteScreenCells(0, cells);
  Screen.ScreenAttr = savedAttr;
  Screen.BackgroundChar = savedBackground;
}

}  // namespace meridune

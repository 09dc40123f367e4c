/*
 * Prepares a loaded list of script statements for running, in a single pass that stores a command
 * index, an If depth and a case selector in the nodes. CompileScript walks the list and hands
 * lines that do not start with ':' to ClassifyStatement, which settles blank lines and InCase
 * selectors before the command table is asked. The meaning of a line depends on those before it,
 * so lines must be classified in list order: CompilerState carries the open data block, the
 * current selector and the nesting depths from one call to the next.
 */
#include "meridune/script/compiler.h"

#include <string>

#include "meridune/script/button_bindings.h"
#include "meridune/script/command_table.h"
#include "meridune/script/message_text.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/read_progress.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/variables.h"
#include "meridune/script/windowing_state.h"
#include "platform/dos/console.h"
#include "platform/program.h"

namespace meridune {

CompilerStateRecord CompilerState;

namespace {

constexpr std::size_t MaxCommandWord = 40;
constexpr int MaxUnknownWordErrors = 20;
const std::uint16_t TestModeIndex = IndexOf("TestMode");

[[noreturn]] void EndCompile(int fixedCode) { pc::EndProgram(ScriptExitCode(fixedCode)); }

// The first word after a keyword, up to the next blank.
std::string_view NameAfter(std::string_view text, std::size_t keywordLength) {
  // The minimum keeps the start inside a text shorter than the keyword, which then gives an empty
  // name.
  std::size_t start = SkipBlanks(text, std::min(keywordLength, text.size()));
  return text.substr(start, SkipWord(text, start) - start);
}

// Needs a text that is not empty and starts at its first non-blank character. While a data block
// is open, only the command that closes it counts; other lines are data even when they begin with
// a known command word.
std::uint16_t ClassifyCommandWord(std::string_view text, std::string_view wholeText) {
  std::string_view word;
  if (text[0] == '.') {
    word = text.substr(0, 2);
  } else {
    word = text.substr(0, std::min(SkipWord(text, 0), MaxCommandWord));
  }
  // The rest of the word is dropped, so "[Point7]" is looked up as "[Point".
  if (StartsWithNoCase(word, "[POINT")) word = word.substr(0, 6);
  if (StartsWithNoCase(word, "DelayScreenDraw")) CompilerState.DelayScreenDraw = true;
  int found = FindCommand(word);

  CompilerStateRecord& s = CompilerState;
  if (s.OpenBlockLetter != ' ') {
    if (found >= 0 && ClosesBlock(found, s.OpenBlockLetter)) {
      s.OpenBlockLetter = ' ';
      return static_cast<std::uint16_t>(found);
    }
    return DataLineIndex;
  }
  // An unknown word is no error yet: ":=" anywhere in the line makes it an assignment.
  if (found < 0) return wholeText.find(":=") == std::string_view::npos ? NoCommandIndex : AssignmentIndex;
  if (OpensBlock(found)) s.OpenBlockLetter = BlockLetterOf(found);
  // The test flag has no script word of its own: a TestMode line sets it.
  if (found == TestModeIndex) s.TestFlag = true;
  return static_cast<std::uint16_t>(found);
}

// For 1000 lines the step is 50, which gives about twenty updates. The first reported error stops
// them for the rest of the pass.
void AdvanceProgress(std::uint32_t classified, bool errorSeen) {
  if (!ReadProgress.ProgressFlag || errorSeen) return;
  // A large script can have fewer than twenty lines: the step is never 0.
  std::uint32_t step = std::max<std::uint32_t>(1, ReadProgress.LineCount / 20);
  if (classified % step == 0) ShowReadProgress(classified, ReadProgress.LineCount);
}

void ClearProgress() { ShowReadProgress(0, 1); }

// Console while the windowing is down, so nothing is printed under the windows.
void CompileConsoleWrite(std::string_view text) {
  if (!WindowingUp) pc::dos::ConsoleWrite(text);
}

}  // namespace

// A plain number stands for itself, Esc gives 246 and F2 to F10 give 247 to 255, so "= F3 :"
// yields 248, the same as "= 248:". F1, 0 and a missing colon give 0.
std::uint8_t ParseCaseSelector(std::string_view text) {
  std::size_t p = SkipBlanks(text, 1);
  if (p >= text.size()) return 0;
  enum { Plain, FunctionKey, Escape } kind;
  if (text[p] >= '0' && text[p] <= '9') {
    kind = Plain;
  } else if (text[p] == 'F' || text[p] == 'f') {
    kind = FunctionKey;
    ++p;
  } else if (StartsWithNoCase(text.substr(p), "ESC")) {
    kind = Escape;
    p += 3;
  } else {
    return 0;
  }
  int value = 0;
  bool digits = false;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
    value = value * 10 + (text[p] - '0');
    digits = true;
    // Leaving at the first value above 255 also keeps a long run of digits from overflowing the
    // int.
    if (value > 255) return 0;
    ++p;
  }
  p = SkipBlanks(text, p);
  if (p >= text.size() || text[p] != ':') return 0;
  switch (kind) {
    case Escape: return digits ? 0 : 246;
    case FunctionKey: return (value >= 2 && value <= 10) ? static_cast<std::uint8_t>(245 + value) : 0;
    case Plain: return static_cast<std::uint8_t>(value);
  }
  return 0;
}

std::uint16_t ClassifyStatement(std::string_view wholeText, std::uint8_t& caseSelector) {
  CompilerStateRecord& s = CompilerState;
  std::string_view text = wholeText.substr(SkipBlanks(wholeText, 0));
  if (text.empty()) return s.OpenBlockLetter == ' ' ? PassOverIndex : DataLineIndex;
  // Tested ahead of the open block, so EndScript ends the script even among data lines;
  // CompileScript then reports the block as unclosed.
  if (StartsWithNoCase(text, "EndScript")) return BlockKeywordIndices.EndScript;
  if (StartsWithNoCase(text, "DirectoryAssignmentChecking")) {
    s.DirectoryAssignmentChecking = true;
    return PassOverIndex;
  }
  if (s.InCaseOpen) {
    if (text[0] != '=' && s.CurrentSelector == 0) return NoCommandIndex;
    caseSelector = s.CurrentSelector;
    if (text[0] == '=') {
      std::uint8_t value = ParseCaseSelector(text);
      if (value == 0) return NoCommandIndex;
      // The selector stays in force for the following lines until the next '=' line or EndInCase.
      // For "=F2: Foo" the node gets 247 and only "Foo" goes on to be classified.
      caseSelector = s.CurrentSelector = value;
      text = text.substr(SkipBlanks(text, text.find(':') + 1));
      if (text.empty()) return PassOverIndex;
    }
  }
  return ClassifyCommandWord(text, wholeText);
}

void ReportCompileError(int errorNumber, int line) {
  std::string text = MessageText(213, {std::to_string(2000 + errorNumber), std::to_string(line)});
  // Chosen by the windowing, not by the script level: a nested script compiled from level 0 while
  // the windows are up must not print under them.
  if (WindowingUp) {
    try {
      ShowAttentionBoxAndWaitOf({text});
    } catch (const NestedLevelEnd&) {
      // A key-bound procedure failed at the level being compiled, which has no run to end yet:
      // its box took this one with it, and the compile ends as its errors say.
    }
  } else {
    pc::dos::ConsoleWrite("\n" + text);
  }
}

void CompileScript() {
  CompilerStateRecord& s = CompilerState;
  // A block opened on the last line (or just before EndScript) is accepted, but must not turn the
  // next script compiled at run time into data lines.
  s.OpenBlockLetter = ' ';
  // The If and Procedure depths are not reset here: a compile that returns has left both at 0,
  // since another value ends the program below.
  s.InCaseOpen = 0;
  s.CurrentSelector = 0;
  s.UnknownWordErrors = 0;

  const BlockKeywordIndexSet& k = BlockKeywordIndices;
  bool errorSeen = false;
  // This start value keeps an empty list from looking like one that ends in data.
  std::uint16_t lastIndex = NoCommandIndex;
  std::uint16_t lastStatementLine = 0;
  std::uint32_t classified = 0;
  auto error = [&](int n, int line) {
    ReportCompileError(n, line);
    errorSeen = true;
  };

  for (StatementNode* node = ScriptPosition.ListHead; node; node = node->Next) {
    if (!node->Text) {
      node->CommandIndex = PassOverIndex;
      continue;
    }
    AdvanceProgress(++classified, errorSeen);
    std::string_view text = *node->Text;
    std::uint16_t index;
    if (!text.empty() && text[0] == ':') {
      std::string_view name = NameAfter(text, 1);
      // A bare ':' would match the first variable by prefix.
      if (!name.empty()) CheckNameNotVariable(96, name, node->Line);
      index = k.Point;
    } else {
      index = ClassifyStatement(text, node->CaseSelector);
    }
    node->CommandIndex = index;

    if (index == k.Procedure) {
      std::string_view name = NameAfter(text, 9);
      if (!name.empty()) CheckNameNotVariable(97, name, node->Line);
    }
    if (index == k.EndModifyAutoexecBat) SystemFileEditState.PlannedBootFiles |= PlannedAutoexecBat;
    if (index == k.EndModifyConfigSys) SystemFileEditState.PlannedBootFiles |= PlannedConfigSys;
    if (index == k.EndModifyStartupCmd) SystemFileEditState.PlannedBootFiles |= PlannedStartupCmd;

    const int shownLine = node->Line + 1;
    if (index == NoCommandIndex) {
      error(25, shownLine);
      // Twenty unknown words are reported and the pass goes on; the 21st is reported too, then
      // ends the compile at once.
      if (++s.UnknownWordErrors > MaxUnknownWordErrors) {
        ReportCompileError(208, 0);
        EndCompile(13);
      }
    }
    // Leaving before lastIndex is set keeps it at the line ahead of EndScript, which the data
    // block check after the loop needs.
    if (index == k.EndScript) break;
    lastIndex = index;
    if (index != DataLineIndex) lastStatementLine = node->Line;

    // The depth is raised before it is stored and lowered afterwards, so an If and its EndIf carry
    // the same number: 1 for an outer pair, 2 for a pair inside it. At 255 another step would wrap
    // the byte to 0.
    if (index == k.If) {
      if (s.IfDepth == 255) error(206, shownLine); else ++s.IfDepth;
    }
    node->IfDepth = s.IfDepth;
    if (index == k.EndIf) {
      if (s.IfDepth == 0) error(204, shownLine); else --s.IfDepth;
    }
    if (index == k.Procedure) {
      if (s.ProcedureDepth == 255) error(207, shownLine); else ++s.ProcedureDepth;
    }
    if (index == k.EndProcedure) {
      if (s.ProcedureDepth == 0) error(205, shownLine); else --s.ProcedureDepth;
    }
    if (index == k.Exit && s.ProcedureDepth == 0) error(6, shownLine);
    if (index == k.InCase) {
      s.InCaseOpen = 1;
      s.InCaseLine = static_cast<std::uint16_t>(shownLine);
    }
    if (index == k.EndInCase) {
      s.InCaseOpen = 0;
      s.CurrentSelector = 0;
    }
  }

  // Line errors end the compile before the block checks, as a misspelt EndIf would otherwise be
  // reported a second time as an open If.
  if (errorSeen) {
    CompileConsoleWrite("\n");
    EndCompile(13);
  }
  if (lastIndex == DataLineIndex) {
    ReportCompileError(219, lastStatementLine + 1);
    EndCompile(14);
  }
  if (s.InCaseOpen) {
    ReportCompileError(155, s.InCaseLine);
    EndCompile(15);
  }
  if (s.IfDepth != 0) {
    ReportCompileError(217, 0);
    EndCompile(16);
  }
  if (s.ProcedureDepth != 0) {
    ReportCompileError(218, 0);
    EndCompile(17);
  }
  ClearProgress();
  CompileConsoleWrite("\n");
}

// The variables must be defined before the script is compiled, because label and procedure names
// are checked against them.
void BindBlockKeywords() {
  // The structural indices are constants of the table (command_table.h).
  InitButtonKeys();
  CompileDefineVariables(false);
  CompileScript();
}

}  // namespace meridune

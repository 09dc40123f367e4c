// The script compiler: gives every statement node its command index, If depth and case selector,
// marks the lines of data blocks and checks the block structure before anything runs.
#pragma once
#include <cstdint>
#include <string_view>

#include "meridune/script/statement_list.h"

namespace meridune {

struct CompilerStateRecord {
  char OpenBlockLetter = ' ';  // blank: no data block open
  std::uint8_t IfDepth = 0;
  std::uint8_t ProcedureDepth = 0;
  std::uint8_t InCaseOpen = 0;
  std::uint8_t CurrentSelector = 0;
  std::uint16_t InCaseLine = 0;  // shown line (Line + 1) of the open InCase
  std::uint16_t UnknownWordErrors = 0;
  // Flags that other parts of the engine read.
  bool DirectoryAssignmentChecking = false;
  bool DelayScreenDraw = false;  // the windowing start-up leaves the main screen undrawn
  bool TestFlag = false;         // diagnostic lines of the menus and the drive choice
};

extern CompilerStateRecord CompilerState;

// The compile step of start-up: LetButton keys, the DefineVariables block, then the script.
void BindBlockKeywords();

// Classifies the list that starts at ScriptPosition.ListHead. Compile errors end the run with
// exit codes 13 to 17.
void CompileScript();

// The command index of one line; reads and writes the case selector of the line's node.
std::uint16_t ClassifyStatement(std::string_view text, std::uint8_t& caseSelector);

// The selector value of a text that starts with '=': 1-255, or 0 when it is no valid selector.
std::uint8_t ParseCaseSelector(std::string_view text);

void ReportCompileError(int errorNumber, int line);

}  // namespace meridune

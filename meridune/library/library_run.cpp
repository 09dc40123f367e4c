/*
 * Handles the library outside the queue statements: opening it at the start, building a script
 * from the command line and testing for a member name. BuildQueueScriptFromCommandLine queues
 * nothing itself; it links statements into a list and puts its head in ScriptPosition.ListHead,
 * and the queueing happens when that list is run.
 */
#include "meridune/library/library_run.h"

#include "meridune/library/file_queue.h"
#include "meridune/library/library_format.h"
#include "meridune/library/library_state.h"
#include "meridune/library/member_entries.h"
#include "meridune/library/wildcard_pattern.h"
#include "meridune/script/command_table.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/script/statement_list.h"
#include "meridune/script/system_variables.h"
#include "platform/dos/dos.h"

namespace meridune {

namespace {

constexpr std::size_t kQueueWordLimit = 79;
constexpr std::size_t kCurrentDirectoryLimit = 80;

// head and tail are references that carry the list from one call to the next, so statements stand
// in the order of the calls.
StatementNode* AddStatement(StatementNode*& head, StatementNode*& tail, std::string text,
                            std::uint16_t commandIndex, std::uint16_t line) {
  StatementNode* node = AppendStatementNode(head, tail);
  node->Text = std::move(text);
  node->CommandIndex = commandIndex;
  node->Line = line;
  return node;
}

}  // namespace

void OpenLibraryForRun() {
  if (FindLibraryFile()) OpenLibrary();
  QueueState.QueuedCount = 0;
}

void BuildQueueScriptFromCommandLine() {
  StatementNode* head = nullptr;
  StatementNode* tail = nullptr;
  AddStatement(head, tail, "QueFiles", IndexOf("QueFiles"), 0);
  std::uint16_t line = 1;
  for (std::size_t slot = 1; slot < CommandLineSlots.size() && !CommandLineSlots[slot].empty(); ++slot, ++line) {
    const std::string& word = CommandLineSlots[slot];
    if (EqualsNoCase(word, RunSettings.LibraryPath) || EqualsNoCase(word, "-x")) continue;
    if (EqualsNoCase(word, "speak")) {
      // The word after speak is skipped too, and line moves along to stay equal to slot; a speak
      // without a word ends the loop.
      ++slot;
      ++line;
      if (slot >= CommandLineSlots.size() || CommandLineSlots[slot].empty()) break;
      continue;
    }
    AddStatement(head, tail, word.substr(0, kQueueWordLimit), DataLineIndex, line);
  }
  AddStatement(head, tail, "EndQueFiles", IndexOf("EndQueFiles"), line);
  AddStatement(head, tail, "GetQuedFiles", IndexOf("GetQuedFiles"), line);
  ScriptPosition.ListHead = head;

  const std::uint8_t drive = pc::dos::GetCurrentDrive();
  std::string directory;
  pc::dos::GetCurrentDirectory(0, directory);
  // Drive 2 and directory GAMES give C:\GAMES; in the root, where DOS reports an empty path, the
  // result is C:\.
  std::string current = std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory;
  SystemValues.InstallationDirectory = current.substr(0, kCurrentDirectoryLimit);
  RunSettings.InstallationDrive = SystemValues.InstallationDirectory[0];
}

bool FileIsInLibrary(std::string_view pattern) {
  if (!LibraryState.LibraryFound) return false;
  OpenLibrary();
  // The pattern is kept as state that MatchWildcardPattern tests against, so it must be set before
  // the loop.
  SetWildcardPattern(pattern);
  for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i)
    if (MatchWildcardPattern(MemberNameOf(GetMemberFieldPointer(i, pvl::FieldName)))) return true;
  return false;
}

}  // namespace meridune

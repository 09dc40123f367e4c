#include "meridune/script/nested_scripts.h"

#include <span>
#include <utility>

#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/read_progress.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "platform/dos/dos.h"

namespace meridune {

LoadedScriptTableRecord LoadedScriptTable;

namespace {

constexpr int kOpeningAFile = 180;

// Reads the open file into a list of its own; the reader's state (the list it was building) is
// put back afterwards.
void ReadLoadedScript(pc::dos::Handle file, LoadedScriptEntry& entry) {
  std::uint32_t size = 0;
  pc::dos::SeekFile(file, 0, pc::dos::kSeekEnd, size);
  std::uint32_t position = 0;
  pc::dos::SeekFile(file, 0, pc::dos::kSeekStart, position);
  LineReaderRecord saved = std::move(LineReader);
  ResetLineReader();
  ReadProgress.ProgressFlag = false;
  std::array<std::uint8_t, ScriptChunkSize> buffer{};
  while (LineReader.ReadPosition < size) {
    std::size_t done = 0;
    if (pc::dos::ReadFile(file, buffer, done) != 0 || done == 0) break;
    ReadScriptChunk(std::span(buffer).first(done), size, false, false);
  }
  FinishLastLine(false);
  entry.Head = LineReader.Head;
  entry.Nodes = LineReader.Nodes;
  LineReader = std::move(saved);
}

}  // namespace

void HandleLoadScript() {
  const std::string name(ArgumentRest(0));
  LoadedScriptTableRecord& table = LoadedScriptTable;
  if (table.Count + 1 >= kLoadedScriptEntries) Fail(TooManyScriptsError);
  if (name.size() > kScriptNameLimit) Fail(ScriptNameTooLongError);
  LoadedScriptEntry& entry = table.Entries[++table.Count];
  entry.Name = name;
  pc::dos::Handle file{};
  if (pc::dos::OpenFile(name, pc::dos::kOpenRead, file) != 0) {
    // Going on leaves the entry with an empty list.
    AskContinueAfterWarning(MessageText(kOpeningAFile), ScriptPosition.CurrentLine + 1);
    return;
  }
  ReadLoadedScript(file, entry);
  pc::dos::CloseFile(file);
}

void HandleExecuteScript() {
  const std::string name(ArgumentRest(0));
  // Entry 0 is the main script: it never runs nested, whatever its name.
  for (int i = 1; i <= LoadedScriptTable.Count; ++i) {
    const LoadedScriptEntry& entry = LoadedScriptTable.Entries[static_cast<std::size_t>(i)];
    if (!EqualsNoCase(entry.Name, name)) continue;
    StatementNode* const tail = LineReader.Tail;
    RunNestedLevel(entry.Head);
    LineReader.Tail = tail;
  }
}

}  // namespace meridune

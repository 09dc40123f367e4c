// A file's text and operation lines from outside: the edit list stays whole after every
// operation (links both ways, the section start one of its lines), whatever the file holds, and
// the file's display lines are bounded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/variables.h"
#include "meridune/system/browse_file.h"
#include "meridune/system/edit_lines.h"
#include "meridune/system/edit_pass.h"
#include "platform/dos/console.h"
#include "platform/program.h"

namespace {

using namespace meridune;

void CheckList() {
  const EditLine* previous = nullptr;
  bool startSeen = EditList.SectionStart == nullptr;
  std::size_t count = 0;
  for (const EditLine* line = EditList.Head; line; line = line->Next) {
    if (line->Prev != previous || ++count > 100000) __builtin_trap();
    if (line == EditList.SectionStart) startSeen = true;
    previous = line;
  }
  if (previous != EditList.Tail || !startSeen) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  // The first byte picks the kind of file; the text up to the first NUL is the file, each line
  // after it an operation line.
  const std::size_t cut = std::min(input.find('\0'), input.size());
  const std::string_view file = input.substr(0, cut);
  std::string_view operations = input.substr(std::min(cut + 1, input.size()));

  pc::dos::SetConsoleSink([](std::string_view) {});
  VariableTables = {};
  SystemFileEditState = {};
  SystemFileEditState.EditKind = (data[0] & 1) ? PlannedConfigSys : EditedTextFile;

  bool truncated = false;
  if (BreakDisplayLines(file, 20 + data[0] % 60, truncated).size() > BrowseLineLimit) __builtin_trap();

  FreeEditLines();
  for (std::size_t start = 0; start < file.size();) {
    std::size_t end = std::min(file.find('\n', start), file.size());
    AppendEditLine()->Text = std::string(file.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  if (!EditList.Head) AppendEditLine();
  EditList.SectionStart = EditList.Head;
  CheckList();

  while (!operations.empty()) {
    const std::size_t end = std::min(operations.find('\n'), operations.size());
    std::string_view line = operations.substr(0, end);
    operations.remove_prefix(std::min(end + 1, operations.size()));
    for (std::size_t i = 0; i < EditOperationWords.size(); ++i) {
      if (!StartsWithNoCase(line, EditOperationWords[i])) continue;
      try {
        EditOperations[i](line.substr(EditOperationWords[i].size()));
      } catch (const pc::ProgramEnd&) {
      }
      CheckList();
      break;
    }
  }
  FreeEditLines();
  return 0;
}

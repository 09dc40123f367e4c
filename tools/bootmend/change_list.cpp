/*
 * Builds each kind of entry as one string and writes it through PutEntry, which ends the program
 * with the caller's exit code when the write fails.
 */
#include "tools/bootmend/change_list.h"

#include <string>

#include "tools/bootmend/line_text.h"

namespace bootmend {
namespace {

void PutEntry(BootWriter& writer, const std::string& entry, int exitCode) {
  // The entry already ends its last line, so these two line feeds become the two empty lines after
  // it.
  Put(writer, Target::kChangeList, entry + "\n\n",
      "bootmend.exe: error in fputs() of " + writer.ChangeListName(), exitCode);
}

}  // namespace

void ChangedLine(BootWriter& writer, std::string_view textSave, std::string_view text) {
  PutEntry(writer,
           "Changed Line From: " + WithLineEnd(textSave) + "To:" + std::string(16, ' ') +
               WithLineEnd(text),
           kChangedLineFailure);
}

void DeletedLine(BootWriter& writer, std::string_view textSave) {
  PutEntry(writer, "Deleted Line: " + WithLineEnd(textSave), kDeletedOrAddedLineFailure);
}

void AddedLine(BootWriter& writer, std::string_view text) {
  PutEntry(writer, "Added Line: " + WithLineEnd(text), kDeletedOrAddedLineFailure);
}

}  // namespace bootmend

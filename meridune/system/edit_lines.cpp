/*
 * Keeps the edited file as linked lines in one shared record, EditList. Its vector owns the lines,
 * while Head, Tail, SectionStart and the Prev and Next links only point to them, so an unlinked
 * line's pointer stays usable until FreeEditLines. Adding and unlinking keep the ends and
 * SectionStart in step with the links, and EditLineAt walks from SectionStart, asking
 * IsSectionHeader where to stop.
 */
#include "meridune/system/edit_lines.h"

#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"

namespace meridune {

EditListRecord EditList;

namespace {

EditLine* NewLine() {
  EditList.Lines.push_back(std::make_unique<EditLine>());
  return EditList.Lines.back().get();
}

}  // namespace

EditLine* AppendEditLine() {
  EditLine* line = NewLine();
  line->Prev = EditList.Tail;
  if (EditList.Tail) {
    EditList.Tail->Next = line;
  } else {
    EditList.Head = line;
  }
  EditList.Tail = line;
  return line;
}

EditLine* InsertEditLineBefore(EditLine* before) {
  EditLine* line = NewLine();
  line->Next = before;
  line->Prev = before->Prev;
  if (before->Prev) {
    before->Prev->Next = line;
  } else {
    EditList.Head = line;
    EditList.SectionStart = line;
  }
  before->Prev = line;
  if (EditList.SectionStart == before) EditList.SectionStart = line;
  return line;
}

void UnlinkEditLine(EditLine* line) {
  if (line->Prev) {
    line->Prev->Next = line->Next;
  } else {
    EditList.Head = line->Next;
  }
  if (line->Next) {
    line->Next->Prev = line->Prev;
  } else {
    EditList.Tail = line->Prev;
  }
  // The section keeps a start that is a line of the list: the next one, else the one before.
  if (EditList.SectionStart == line) EditList.SectionStart = line->Next ? line->Next : line->Prev;
  // Both links are cleared, so a loop that unlinks the line it stands on must read Next first.
  line->Prev = line->Next = nullptr;
}

void FreeEditLines() { EditList = EditListRecord{}; }

EditLine* EditLineAt(std::int16_t n) {
  EditLine* line = EditList.SectionStart;
  if (!line) return nullptr;
  // The 16-bit wrap turns n = 1 into 0 steps, 0 into 65535 and -1 into 65534.
  const auto limit = static_cast<std::uint16_t>(n - 1);
  for (std::uint16_t counter = 0; limit > counter && line->Next && !IsSectionHeader(line->Text); ++counter)
    line = line->Next;
  return line;
}

bool IsSectionHeader(const std::optional<std::string>& text) {
  if (!text) return true;
  if (SystemFileEditState.SectionName.empty()) return false;
  const std::size_t first = SkipBlanks(*text, 0);
  return first < text->size() && (*text)[first] == '[' && text->find(']', first + 1) != std::string::npos;
}

}  // namespace meridune

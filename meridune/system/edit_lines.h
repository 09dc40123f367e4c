// The file a Modify block edits, held as a doubly linked list of lines, with the cursor where the
// current section starts.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace meridune {

struct EditLine {
  // The line as it will be written, normally ending with its line feed; none for the end mark,
  // which a missing file or an empty example file starts as, and which the first added line
  // replaces.
  std::optional<std::string> Text;
  EditLine* Prev = nullptr;
  EditLine* Next = nullptr;
};

struct EditListRecord {
  EditLine* Head = nullptr;
  EditLine* SectionStart = nullptr;
  EditLine* Tail = nullptr;
  // Every line made since the list was last freed; a line taken out of the list stays here.
  std::vector<std::unique_ptr<EditLine>> Lines;
};

extern EditListRecord EditList;

// A new line without text after the last one (the head of an empty list).
EditLine* AppendEditLine();
// A new line without text just before line; it takes line's place as head and as SectionStart.
EditLine* InsertEditLineBefore(EditLine* line);
// Takes line out of the list; the next line takes its place as head and as SectionStart.
void UnlinkEditLine(EditLine* line);
// Every line released; head and SectionStart become null.
void FreeEditLines();

// The line reached from SectionStart by moving forward at most n - 1 times (n taken as an
// unsigned 16-bit count, so 0 and below walk to the end); the walk stops early on the list's last
// line or on a section header. A walk that starts on a header does not move.
EditLine* EditLineAt(std::int16_t n);

// The end mark, and while a section name is set, a text whose first character other than white
// space is '[' with a ']' somewhere after it.
bool IsSectionHeader(const std::optional<std::string>& text);

}  // namespace meridune

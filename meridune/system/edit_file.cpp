/*
 * Loads a DOS text file into the shared edit list and writes that list back. LoadEditFile frees
 * the old list first, so its lines are gone whatever the outcome. Each loaded line keeps its line
 * feed in Text, and SaveEditFile relies on that to put the carriage returns back; the 1Ah end
 * character is not written again. A list entry without Text is an end mark and yields no bytes.
 */
#include "meridune/system/edit_file.h"

#include <span>
#include <string>
#include <vector>

#include "meridune/script/message_text.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/system/edit_lines.h"
#include "platform/dos/dos.h"
#include "platform/dos/scoped_handle.h"

namespace meridune {

namespace {

constexpr char EndOfText = 0x1A;
constexpr std::size_t ReadBlock = 4096;

void Warn(int message, std::string_view path = {}) {
  AskContinueAfterWarning(MessageText(message, {path}), ScriptPosition.CurrentLine + 1);
}

// The whole file as text, or false on a read error.
bool ReadText(pc::dos::Handle handle, std::string& text) {
  std::vector<std::uint8_t> block(ReadBlock);
  while (true) {
    std::size_t got = 0;
    if (pc::dos::ReadFile(handle, block, got) != pc::dos::kOk) return false;
    if (got == 0) return true;
    for (std::size_t i = 0; i < got; ++i) {
      const char c = static_cast<char>(block[i]);
      if (c == EndOfText) return true;
      if (c != '\r') text += c;
    }
  }
}

void AppendLine(std::string text) {
  AppendEditLine()->Text = std::move(text);
}

}  // namespace

EditFileLoad LoadEditFile(std::string_view path) {
  SystemFileEditState.NewFile = 0;
  FreeEditLines();
  pc::dos::ScopedHandle file;
  const std::uint16_t error = file.Open(path, pc::dos::kOpenRead);
  if (error == pc::dos::kFileNotFound || error == pc::dos::kPathNotFound) {
    AppendEditLine();
    EditList.SectionStart = EditList.Head;
    SystemFileEditState.NewFile = 1;
    return EditFileLoad::Missing;
  }
  std::string text;
  // Only a missing file is a new one: one that is there but cannot be read is never overwritten.
  if (error != pc::dos::kOk || !ReadText(file.handle(), text)) {
    Warn(171, path);
    return EditFileLoad::Unreadable;
  }
  // Lines are kept whole, however long.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      // A last line without a line feed is given one, so A, CR LF, B is saved with CR LF after B
      // as well.
      AppendLine(text.substr(start) + "\n");
      break;
    }
    AppendLine(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  if (!EditList.Head) AppendLine("");
  EditList.SectionStart = EditList.Head;
  return EditFileLoad::Loaded;
}

bool SaveEditFile(std::string_view path) {
  std::uint8_t attributes = pc::dos::kAttrArchive;
  const bool existed = pc::dos::GetAttributes(path, attributes) == pc::dos::kOk;
  // Cleared first, because DOS refuses to create over a read-only file.
  if (existed) pc::dos::SetAttributes(path, 0);
  std::string bytes;
  for (const EditLine* line = EditList.Head; line; line = line->Next) {
    if (!line->Text) continue;
    for (char c : *line->Text) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
  }
  bool written = false;
  {
    pc::dos::ScopedHandle file;
    if (file.Create(path, 0) == pc::dos::kOk) {
      std::size_t done = 0;
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
      // A full disk can report success with fewer bytes written, so the count is checked too.
      written = pc::dos::WriteFile(file.handle(), std::span(data, bytes.size()), done) == pc::dos::kOk &&
                done == bytes.size();
      // Close stands first in the test, so it runs even after a failed write.
      written = file.Close() == pc::dos::kOk && written;
    }
  }
  // 27h keeps the read-only, hidden, system and archive bits: a file with 01h ends up with 21h. An
  // existing file gets them back even when the write failed.
  const auto kept = static_cast<std::uint8_t>((attributes & 0x27) | pc::dos::kAttrArchive);
  if (existed || written) pc::dos::SetAttributes(path, kept);
  if (!written) Warn(170);
  return written;
}

}  // namespace meridune

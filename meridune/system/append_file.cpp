/*
 * Adds a block's lines to a file by building the complete new content in memory and writing the
 * file anew. HandleAppendFile collects the lines, ReadWhole loads the old bytes, AppendedBytes
 * joins them and WriteWhole stores the result. The length limits are tested before the attributes
 * or the content on disk are touched.
 */
#include "meridune/system/append_file.h"

#include <span>

#include "meridune/script/command_table.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/text_expansion.h"
#include "meridune/system/file_commands.h"
#include "platform/dos/dos.h"
#include "platform/dos/scoped_handle.h"
#include "platform/program.h"

namespace meridune {

namespace {

constexpr char EndOfText = 0x1A;
constexpr int OpeningFileMessage = 180;

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> ReadWhole(const std::string& path) {
  pc::dos::ScopedHandle file;
  if (file.Open(path, pc::dos::kOpenRead) != pc::dos::kOk) return std::nullopt;
  std::uint32_t size = 0, start = 0;
  pc::dos::SeekFile(file.handle(), 0, pc::dos::kSeekEnd, size);
  if (size >= AppendFileLimit) Fail(AppendFileTooLongError);
  // Finding the size left the position at the end; without this step the read would get nothing.
  pc::dos::SeekFile(file.handle(), 0, pc::dos::kSeekStart, start);
  std::string bytes(size, '\0');
  std::size_t got = 0;
  pc::dos::ReadFile(file.handle(), std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()), got);
  bytes.resize(got);
  return bytes;
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  pc::dos::ScopedHandle file;
  if (file.Create(path, 0) != pc::dos::kOk) return false;
  std::size_t done = 0;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const bool written =
      pc::dos::WriteFile(file.handle(), std::span(data, bytes.size()), done) == pc::dos::kOk && done == bytes.size();
  // Close stands first so that it runs even after a failed write, and its own failure counts as a
  // failed write.
  return file.Close() == pc::dos::kOk && written;
}

}  // namespace

std::string AppendedBytes(std::string text, const std::vector<std::optional<std::string>>& lines) {
  // Without an end mark find gives npos, and min then keeps the full length.
  text.resize(std::min(text.find(EndOfText), text.size()));
  for (const auto& line : lines) {
    std::string piece;
    if (line) {
      // The limit applies to the line before expansion: 499 characters pass, 500 fail.
      if (line->size() >= AppendLineLimit) Fail(TextTooLongError);
      piece = *line;
      ExpandText(piece);
      if (piece.starts_with("\\n")) piece.replace(0, 2, "\n");
    }
    // "A" with the line "B" becomes "A", CR LF, "B", CR LF; an empty file gets no line end in
    // front.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += piece + "\r\n";
  }
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  return text;
}

void HandleAppendFile() {
  if (!HasArgument(0)) Fail(FileWordsError);
  const std::string path(ArgumentRest(0));
  const std::vector<std::optional<std::string>> lines = TakeBlockLines(IndexOf("EndAppendFile"));
  // An empty block leaves the file untouched and does not create a missing one.
  if (lines.empty()) return;
  const std::string bytes = AppendedBytes(ReadWhole(path).value_or(""), lines);
  std::uint8_t attributes = 0;
  const bool existed = pc::dos::GetAttributes(path, attributes) == pc::dos::kOk;
  // A read-only attribute would keep the file from being created anew.
  if (existed) pc::dos::SetAttributes(path, 0);
  const bool written = WriteWhole(path, bytes);
  // The attributes come back as they were, no archive bit added, also when the write failed.
  if (existed) pc::dos::SetAttributes(path, attributes & 0x27);
  if (written) return;
  AskContinueAfterWarning(MessageText(OpeningFileMessage), ScriptPosition.CurrentLine + 1);
  pc::EndProgram(RunSettings.ExitCode);
}

}  // namespace meridune

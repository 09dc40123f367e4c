/*
 * Passes text to the file behind BootWriter and tracks whether the new file ends in an open line.
 * A failed write ends the program through Fail.
 */
#include "tools/bootmend/boot_output.h"

#include "platform/dos/console.h"
#include "platform/program.h"
#include "tools/bootmend/line_text.h"

namespace bootmend {

bool BootWriter::Write(Target target, std::string_view text) {
  if (!WriteText(target, text)) return false;
  // Empty text and change-list text leave the flag alone, since neither moves the end of the new
  // file.
  if (target == Target::kNewFile && !text.empty()) midLine_ = !HasLineEnd(text);
  return true;
}

void Fail(std::string_view line, int exitCode) {
  std::string out(line);
  out += "\r\n";
  pc::dos::ConsoleWrite(out);
  pc::EndProgram(exitCode);
}

void Put(BootWriter& writer, Target target, std::string_view text, std::string_view failLine,
         int exitCode) {
  if (!writer.Write(target, text)) Fail(failLine, exitCode);
}

void PutOwnLine(BootWriter& writer, std::string_view line, std::string_view failLine,
                int exitCode) {
  // After a last line "REM X" without a line end, adding FILES=50 writes "\nFILES=50\n".
  std::string text = writer.NewFileMidLine() ? "\n" : "";
  text += WithLineEnd(line);
  Put(writer, Target::kNewFile, text, failLine, exitCode);
}

}  // namespace bootmend

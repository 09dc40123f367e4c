// Where bootmend's lines go: the new boot file and the change list of the run. Each mode writes
// them in a fixed order; a write that fails prints that write's own failure line and ends the
// program with the mode's code, leaving the old boot file untouched.
#pragma once
#include <string>
#include <string_view>

namespace bootmend {

enum class Target { kNewFile, kChangeList };

// The two files of a run. Text uses LF line ends; the streams behind it write CR LF.
class BootWriter {
 public:
  explicit BootWriter(std::string changeListName) : changeListName_(std::move(changeListName)) {}
  virtual ~BootWriter() = default;

  // False when the write failed.
  bool Write(Target target, std::string_view text);
  // The new file's last line is still open: the old file's last line had no line end.
  bool NewFileMidLine() const { return midLine_; }
  const std::string& ChangeListName() const { return changeListName_; }

 protected:
  virtual bool WriteText(Target target, std::string_view text) = 0;

 private:
  std::string changeListName_;
  bool midLine_ = false;
};

// Prints "line" as the program's one failure line and ends the program with exitCode.
[[noreturn]] void Fail(std::string_view line, int exitCode);

// Writes text or fails with failLine and exitCode.
void Put(BootWriter& writer, Target target, std::string_view text, std::string_view failLine,
         int exitCode);
// A line of the new file that must stand on a line of its own: ends an open last line first,
// and supplies the line's own line end.
void PutOwnLine(BootWriter& writer, std::string_view line, std::string_view failLine,
                int exitCode);

}  // namespace bootmend

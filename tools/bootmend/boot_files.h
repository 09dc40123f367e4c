// bootmend's files on the emulated PC: the old boot file read as DOS text, the new file and the
// change list written as DOS text, and the swap that puts the new file in place.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/stream.h"
#include "tools/bootmend/boot_output.h"

namespace bootmend {

// A line longer than this is handled as several lines (its line end counts).
constexpr size_t kPieceLimit = 198;

enum class ReadStatus { kRead, kMissing, kOpenFailed, kReadFailed };
// The whole file as pieces of at most kPieceLimit characters, each with its LF line end when it
// has one (CR LF read as LF, 1Ah ends the text).
ReadStatus ReadBootFile(std::string_view path, std::vector<std::string>& pieces);

// Closes the file; when it did not close cleanly, prints "bootmend.exe: error in fclose of <name>"
// and ends the program with failCode.
void CloseOrFail(pc::dos::Stream& file, std::string_view name, int failCode);

// The new boot file and the change list of a run.
class BootFiles : public BootWriter {
 public:
  explicit BootFiles(std::string changeListName) : BootWriter(std::move(changeListName)) {}
  pc::dos::Stream newFile;  // DOS text: LF written as CR LF
  pc::dos::Stream changeList;

 protected:
  bool WriteText(Target target, std::string_view text) override;
};

// The names of the swap: the new file, the boot file and its backup.
struct SwapNames {
  std::string_view newFile;
  std::string_view bootFile;
  std::string_view backup;
};
// Replaces the backup with the boot file and puts the new file in its place. Every step is
// checked; when the new file cannot take its place the boot file comes back, so the machine never
// lacks it. A failure prints its line and ends the program with failCode.
void PutInPlace(const SwapNames& names, int failCode);

}  // namespace bootmend

#include "meridune/library/copy_commands.h"

#include <array>
#include <string>
#include <string_view>

#include "meridune/library/copy_executor.h"
#include "meridune/system/plain_copy.h"
#include "meridune/script/conditions.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/script_error_numbers.h"
#include "platform/dos/dos.h"

namespace meridune {

std::uint8_t CopyDisplayOptions = 0;

QueuedFilesRunner RunQueuedFilesOf = RunQueuedFiles;

namespace {


// The options are the executor's for this command only: an error that ends the statement must
// not leave them to the next GetQuedFiles.
class CopyDisplayOptionsGuard {
 public:
  CopyDisplayOptionsGuard() : saved_(CopyDisplayOptions) {}
  ~CopyDisplayOptionsGuard() { CopyDisplayOptions = saved_; }
  CopyDisplayOptionsGuard(const CopyDisplayOptionsGuard&) = delete;
  CopyDisplayOptionsGuard& operator=(const CopyDisplayOptionsGuard&) = delete;

 private:
  std::uint8_t saved_;
};

struct CopyOption {
  std::string_view Word;
  std::uint8_t Bit;  // 0: refused as not supported
};

constexpr std::array<CopyOption, 9> kCopyOptions = {{
    {"NoThermometer", kNoThermometer},
    {"NoInterruption", kNoInterruption},
    {"OnePerLine", kOnePerLine},
    {"Quietly", kCopyQuietly},
    {"ShowJustOne", kShowJustOne},
    {"BackUp", kBackUp},
    {"NoInsertionPrompt", 0},
    {"RequireEmpty", 0},
    {"ForMedia", 0},
}};

}  // namespace

void HandleGetQuedFiles() {
  CommandInProgress inProgress(GetQuedFilesInProgress);
  CopyDisplayOptionsGuard optionsGuard;
  const std::string_view rest = ArgumentRest(0);
  for (std::size_t p = SkipBlanks(rest, 0); p < rest.size(); p = SkipBlanks(rest, p)) {
    const CopyOption* found = nullptr;
    for (const CopyOption& option : kCopyOptions)
      if (StartsWithNoCase(rest.substr(p), option.Word)) found = &option;
    if (!found) Fail(ArgumentNotValidError);
    if (found->Bit == 0) Fail(NotSupportedError);
    CopyDisplayOptions |= found->Bit;
    p += found->Word.size();
  }
  RunQueuedFilesOf();
  // The installed files and their attributes reach the disk at the end of the run.
  pc::dos::FlushDrives();
}

void HandleOpenCopyWindow() { ShowCopyWindow(HasArgument(0) ? std::string(ArgumentRest(0)) : "none"); }

}  // namespace meridune

// The AUTOEXEC.BAT rules: a fixed head (echo off, a disk cache, FASTOPEN, VOSK, the prompt and a
// PATH reaching the suite's directories), old lines dropped, remarked or copied by a first-match
// table, and a tail that starts XJ unless the file starts Windows.
#pragma once
#include <string>
#include <string_view>

#include "tools/bootmend/boot_output.h"
#include "tools/bootmend/options.h"

namespace bootmend {

// Every AUTOEXEC.BAT-mode failure ends with 255, except a failed ChangedLine entry.
constexpr int kAutoexecFailure = 255;

constexpr std::string_view kPcCacheCommand = "PC-CACHE /QUIET /SIZEXT=128K /MAX=16 /WRITE=OFF";
constexpr std::string_view kSetVoskLine = "SET VOSK=.\\;ZUW;";
constexpr std::string_view kPromptLine = "PROMPT=$P$G";

// What the drive search found.
struct AutoexecFacts {
  char dosDrive = 'C';
  char windowsDrive = 'C';
  char xjDrive = 'C';
  char kirvoDrive = 'C';
  char stackerDrive = '9';  // '9': no STACKER directory
  bool dosSmartdrvExists = false;  // %c:\DOS\SMARTDRV.EXE with dosDrive
  bool windowsSmartdrvExists = false;  // %c:\WINDOWS\SMARTDRV.EXE with windowsDrive
};

// The paths that the search tests and the head writes.
std::string DosSmartdrvPath(const AutoexecFacts& facts);
std::string WindowsSmartdrvPath(const AutoexecFacts& facts);
std::string FastopenLine(const AutoexecFacts& facts);
std::string FreshPathLine(const AutoexecFacts& facts);

// What the first pass learns.
struct AutoexecScan {
  std::string winSmart;  // the last line, as read, holding "SMARTDRV"
  std::string PathLine;  // the last PATH line, upper-cased and merged, with a line end
  bool bPath = false;
  bool bPathChanged = false;
};

// The PATH line (test text) with the suite's directories added where they are missing: the
// root of C and DOS, WINDOWS, XJ and KIRVO on the drives where they were found. Components are
// compared whole, so C:\DOS is not present inside C:\DOSAPPS. Sets changed when it adds.
std::string MergePath(std::string_view text, const AutoexecFacts& facts, bool& changed);
bool IsPathLine(std::string_view text);
void ScanAutoexecLine(const AutoexecFacts& facts, AutoexecScan& scan, std::string_view textSave);

// Flags set by the second pass.
struct AutoexecFlags {
  bool bSmart = false;
  bool bPrompt = false;
  bool bPCcache = false;
  bool bFOpen = false;
  bool bSetVosk = false;
  bool bWin = false;
  bool bCdXj = false;
  bool bXj = false;
};

// A cache line and the failure line of its write.
struct CacheLine {
  std::string text;
  std::string_view failLine;
};
// The cache the head writes; winSmart empty for the choice without it.
CacheLine ChooseCacheLine(const Options& options, const AutoexecFacts& facts,
                          std::string_view winSmart);

void WriteAutoexecHead(const Options& options, const AutoexecFacts& facts,
                       const AutoexecScan& scan, BootWriter& writer);
void AutoexecLine(const Options& options, const AutoexecFacts& facts, const AutoexecScan& scan,
                  AutoexecFlags& flags, std::string_view textSave, BootWriter& writer);
void FinishAutoexec(const Options& options, const AutoexecFacts& facts,
                    const AutoexecFlags& flags, BootWriter& writer);
// The body of a fresh AUTOEXEC.BAT (no change list).
void WriteFreshAutoexec(const Options& options, const AutoexecFacts& facts, BootWriter& writer);

}  // namespace bootmend

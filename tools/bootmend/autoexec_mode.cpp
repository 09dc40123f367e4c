/*
 * Rewrites the startup batch file through a temporary file, or writes a fresh one if there is
 * none. An existing file is read twice: the first pass collects the PATH and SMARTDRV lines,
 * because the head of the new file needs them before any old line is copied, and the second pass
 * supplies the lines to copy or drop. Only when the temporary file is complete and closed does it
 * take the old one's place.
 */
#include "tools/bootmend/autoexec_mode.h"

#include <string>
#include <vector>

#include "tools/bootmend/autoexec_rules.h"
#include "tools/bootmend/boot_files.h"
#include "tools/bootmend/drive_search.h"

namespace bootmend {
namespace {

constexpr std::string_view kAutoexecBat = "C:\\autoexec.bat";
constexpr std::string_view kAutoexecTmp = "C:\\autoexec.TMP";
constexpr std::string_view kAutoexecChg = "C:\\autoexec.chg";

// Relies on Fail to end the program, so callers may use the stream without a check.
void CreateOrFail(pc::dos::Stream& file, std::string_view name) {
  if (!file.Open(name, "w")) {
    Fail("bootmend.exe: error in fopen of " + std::string(name), kAutoexecFailure);
  }
}

// Reads the old file for one pass; false when it does not exist.
bool ReadPass(std::vector<std::string>& pieces) {
  // Missing is the one outcome left to the caller; failing to open or to read ends the program
  // through Fail.
  pieces.clear();
  switch (ReadBootFile(kAutoexecBat, pieces)) {
    case ReadStatus::kRead:
      return true;
    case ReadStatus::kMissing:
      return false;
    case ReadStatus::kOpenFailed:
      Fail("bootmend.exe: error in fopen of C:\\autoexec.bat", kAutoexecFailure);
    case ReadStatus::kReadFailed:
      break;
  }
  Fail("bootmend.exe: error in fgets() of autoexec.bat", kAutoexecFailure);
}

void RewriteAutoexec(const Options& options, const std::vector<std::string>& firstPass) {
  const AutoexecFacts facts = FindAutoexecFacts();
  AutoexecScan scan;
  for (const std::string& piece : firstPass) ScanAutoexecLine(facts, scan, piece);

  std::vector<std::string> pieces;
  // The first pass found the file, so its absence now is an error and no reason to start afresh.
  if (!ReadPass(pieces)) Fail("bootmend.exe: error in fopen of C:\\autoexec.bat", kAutoexecFailure);
  BootFiles files{std::string(kAutoexecChg)};
  CreateOrFail(files.newFile, kAutoexecTmp);
  CreateOrFail(files.changeList, kAutoexecChg);
  // The head comes first and FinishAutoexec last, since its entries depend on the flags that the
  // old lines have set.
  WriteAutoexecHead(options, facts, scan, files);
  AutoexecFlags flags;
  for (const std::string& piece : pieces) AutoexecLine(options, facts, scan, flags, piece, files);
  FinishAutoexec(options, facts, flags, files);
  // Buffered text may reach the disk only on closing, so a full disk can show up here.
  CloseOrFail(files.newFile, kAutoexecTmp, kAutoexecFailure);
  CloseOrFail(files.changeList, kAutoexecChg, kAutoexecFailure);
}

}  // namespace

// Makes no change list: only the new file is opened, and WriteFreshAutoexec records no entries.
void ReplaceAutoexec(const Options& options) {
  const AutoexecFacts facts = FindAutoexecFacts();
  BootFiles files{std::string(kAutoexecChg)};
  CreateOrFail(files.newFile, kAutoexecTmp);
  WriteFreshAutoexec(options, facts, files);
  CloseOrFail(files.newFile, kAutoexecTmp, kAutoexecFailure);
}

void ModifyAutoexec(const Options& options) {
  std::vector<std::string> pieces;
  if (ReadPass(pieces)) {
    RewriteAutoexec(options, pieces);
  } else {
    ReplaceAutoexec(options);
  }
  // Both branches have closed the temporary file by now.
  PutInPlace({"c:\\autoexec.tmp", "c:\\autoexec.bat", "c:\\autoexec.sav"}, kAutoexecFailure);
}

}  // namespace bootmend

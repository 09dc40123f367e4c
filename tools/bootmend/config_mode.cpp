/*
 * Reads the old CONFIG.SYS whole, writes its successor to C:\CONFIG.TMP and lets PutInPlace swap
 * the two. An existing file goes through RewriteConfig, a missing one through ReplaceConfig, and
 * both close CONFIG.TMP before the swap. Failures on the way end the program, so the swap is
 * reached with a completely written file.
 */
#include "tools/bootmend/config_mode.h"

#include <string>
#include <vector>

#include "platform/dos/exec.h"
#include "tools/bootmend/boot_files.h"
#include "tools/bootmend/config_rules.h"

namespace bootmend {
namespace {

constexpr std::string_view kConfigSys = "C:\\CONFIG.SYS";
constexpr std::string_view kConfigTmp = "C:\\CONFIG.TMP";
constexpr std::string_view kConfigChg = "C:\\CONFIG.CHG";

// The rules over the old file; true when a reboot is needed.
bool RewriteConfig(const Options& options, const std::vector<std::string>& pieces) {
  BootFiles files{std::string(kConfigChg)};
  if (!files.newFile.Open(kConfigTmp, "w")) {
    Fail("bootmend.exe: error in fopen of C:\\CONFIG.TMP", kConfigFailure);
  }
  if (!files.changeList.Open(kConfigChg, "w")) {
    Fail("bootmend.exe: error in fopen of C:\\CONFIG.CHG", kConfigFailure);
  }
  ConfigFlags flags;
  for (const std::string& piece : pieces) ConfigLine(options, flags, piece, files);
  // Must follow the loop: until the last piece is handled, the flags cannot tell that a FILES or
  // BUFFERS line is absent.
  AddMissingConfigLines(options, flags, files);
  CloseOrFail(files.newFile, kConfigTmp, kConfigFailure);
  CloseOrFail(files.changeList, kConfigChg, kConfigFailure);
  // Set by added lines alone: changing FILES=30 to FILES=50 leaves it false, and ModifyConfig then
  // returns 1.
  return flags.bReboot;
}

}  // namespace

void ReplaceConfig(const Options& options) {
  BootFiles files{std::string(kConfigChg)};
  if (!files.newFile.Open(kConfigTmp, "w")) {
    Fail(" bootmend.exe: Error in open of c:\\config.sys for write", kConfigFailure);
  }
  WriteFreshConfig(options, files);
  CloseOrFail(files.newFile, kConfigTmp, kConfigFailure);
}

int ModifyConfig(const Options& options) {
  std::vector<std::string> pieces;
  // Stays true for a missing file, because a newly created CONFIG.SYS needs the reboot;
  // RewriteConfig overwrites it otherwise.
  bool reboot = true;
  switch (ReadBootFile(kConfigSys, pieces)) {
    case ReadStatus::kMissing:
      ReplaceConfig(options);
      break;
    case ReadStatus::kOpenFailed:
      Fail("bootmend.exe: error in fopen of C:\\CONFIG.SYS", kConfigFailure);
    case ReadStatus::kReadFailed:
      Fail("bootmend.exe: error in fgets() of config.sys", kConfigFailure);
    case ReadStatus::kRead:
      reboot = RewriteConfig(options, pieces);
      break;
  }
  PutInPlace({"c:\\config.tmp", "c:\\config.sys", "c:\\config.sav"}, kConfigFailure);
  if (!reboot) return 1;
  // A failed copy still asks for the reboot: the new CONFIG.SYS is in place.
  pc::dos::RunShellCommand("copy c:\\config.sys c:\\config.reb >nul:");
  return 2;
}

}  // namespace bootmend

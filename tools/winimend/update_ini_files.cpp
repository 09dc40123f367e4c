#include "tools/winimend/update_ini_files.h"

#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/windows/file.h"
#include "platform/windows/names.h"
#include "platform/windows/profile.h"
#include "platform/windows/profile_text.h"
#include "platform/windows/window.h"
#include "tools/winimend/ini_line.h"
#include "tools/winimend/resources.h"

namespace winimend {
namespace {

using pc::windows::HFILE;
using pc::windows::HFILE_ERROR;
using pc::windows::HWND;

constexpr size_t kCopyBlock = 5000;

// The files of one run, all in X:\windows.
struct IniFiles {
  char drive = 'C';
  std::string winIni, winSav, win2Ini, progmanIni, progmanSav;
};
const char* const kWinAddIni = "winadd.ini";

IniFiles FilesOnDrive(char drive) {
  std::string directory = std::string(1, drive) + ":\\windows\\";
  return {drive,
          directory + "win.ini",
          directory + "winini.sav",
          directory + "win2.ini",
          directory + "progman.ini",
          directory + "progman.sav"};
}

// An open file that is closed when the step that opened it ends.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(HFILE file) : file_(file) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  OpenFile& operator=(OpenFile&& other) noexcept {
    Close();
    file_ = std::exchange(other.file_, HFILE_ERROR);
    return *this;
  }
  ~OpenFile() { Close(); }
  bool IsOpen() const { return file_ != HFILE_ERROR; }
  HFILE Get() const { return file_; }
  void Close() {
    if (IsOpen()) pc::windows::_lclose(file_);
    file_ = HFILE_ERROR;
  }

 private:
  HFILE file_ = HFILE_ERROR;
};

struct CopyTarget {
  HFILE file;
  const std::string& path;
};

class Updater {
 public:
  explicit Updater(HWND owner) : owner_(owner) {}

  int Fail(const char* text, const std::string& path) {
    pc::windows::MessageBox(owner_, text, path,
                            pc::windows::MB_OK | pc::windows::MB_ICONINFORMATION);
    return -1;
  }

  // Copies the rest of `from` into every target in blocks of 5000 bytes.
  int CopyBlocks(HFILE from, const std::string& fromPath, std::span<const CopyTarget> targets) {
    std::vector<uint8_t> block(kCopyBlock);
    for (;;) {
      int got = pc::windows::_lread(from, block);
      if (got < 0) return Fail(kFileReadError, fromPath);
      if (got == 0) return 0;
      std::span<const uint8_t> data(block.data(), static_cast<size_t>(got));
      for (const CopyTarget& target : targets)
        if (pc::windows::_lwrite(target.file, data) != got)
          return Fail(kFileWriteError, target.path);
    }
  }

  // Writes every key line of `from` into `to` with the drive set in its value. Later duplicates
  // of a key are passed over: each would overwrite the first one's value.
  void RewriteValues(HFILE from, const std::string& to, char drive) {
    std::set<std::pair<std::string, std::string>> written;
    ForEachKeyLine(from, [&](const std::string& section, std::string_view key,
                             std::string_view value) {
      if (!written.insert({MatchKey(section), MatchKey(key)}).second) return;
      pc::windows::WritePrivateProfileString(section, key, SetDriveInValue(std::string(value), drive),
                                             to);
    });
  }

 private:
  // Names as WritePrivateProfileString matches them.
  static std::string MatchKey(std::string_view name) {
    return pc::windows::NameKey(pc::windows::TrimProfileName(name));
  }

  HWND owner_;
};

// Steps 1 to 3: find WIN.INI and copy it into winini.sav and win2.ini.
int SaveWinIni(Updater& updater, IniFiles& files) {
  OpenFile winIni;
  for (char drive = 'C'; drive <= 'Z' && !winIni.IsOpen(); ++drive) {
    files = FilesOnDrive(drive);
    winIni = OpenFile(pc::windows::_lopen(files.winIni, pc::windows::OF_READWRITE));
  }
  if (!winIni.IsOpen()) return updater.Fail(kFileNotFound, files.winIni);
  OpenFile winSav(pc::windows::_lcreat(files.winSav, 0));
  if (!winSav.IsOpen()) return updater.Fail(kFileCreationError, files.winSav);
  OpenFile win2Ini(pc::windows::_lcreat(files.win2Ini, 0));
  if (!win2Ini.IsOpen()) return updater.Fail(kFileCreationError, files.win2Ini);
  const CopyTarget targets[] = {{winSav.Get(), files.winSav}, {win2Ini.Get(), files.win2Ini}};
  return updater.CopyBlocks(winIni.Get(), files.winIni, targets);
}

// Step 4: merge winadd.ini into win2.ini.
int MergeWinAdd(Updater& updater, const IniFiles& files) {
  OpenFile winAdd(pc::windows::_lopen(kWinAddIni, pc::windows::OF_READ));
  if (!winAdd.IsOpen()) return updater.Fail(kFileNotFound, kWinAddIni);
  ForEachKeyLine(winAdd.Get(), [&](const std::string& section, std::string_view key,
                                   std::string_view value) {
    pc::windows::WritePrivateProfileString(section, key, value, files.win2Ini);
  });
  return 0;
}

// After a failed re-creation of WIN.INI, winini.sav holds the only whole copy: put it back, so
// that Windows never ends with WIN.INI cut short.
void RestoreWinIni(Updater& updater, const IniFiles& files) {
  OpenFile winSav(pc::windows::_lopen(files.winSav, pc::windows::OF_READ));
  if (!winSav.IsOpen()) {
    updater.Fail(kFileOpenError, files.winSav);
    return;
  }
  OpenFile winIni(pc::windows::_lcreat(files.winIni, 0));
  if (!winIni.IsOpen()) {
    updater.Fail(kFileCreationError, files.winIni);
    return;
  }
  const CopyTarget targets[] = {{winIni.Get(), files.winIni}};
  updater.CopyBlocks(winSav.Get(), files.winSav, targets);
}

// Step 5: WIN.INI made anew as a copy of win2.ini, which stays open for step 6.
int RecreateWinIni(Updater& updater, const IniFiles& files, OpenFile& win2Ini) {
  win2Ini = OpenFile(pc::windows::_lopen(files.win2Ini, pc::windows::OF_READWRITE));
  if (!win2Ini.IsOpen()) return updater.Fail(kFileOpenError, files.win2Ini);
  OpenFile winIni(pc::windows::_lcreat(files.winIni, 0));
  if (!winIni.IsOpen()) return updater.Fail(kFileCreationError, files.winIni);
  const CopyTarget targets[] = {{winIni.Get(), files.winIni}};
  if (updater.CopyBlocks(win2Ini.Get(), files.win2Ini, targets) == 0) return 0;
  winIni.Close();
  RestoreWinIni(updater, files);
  return -1;
}

// Steps 9 and 10: save PROGMAN.INI and set the drive in its values.
int UpdateProgmanIni(Updater& updater, const IniFiles& files) {
  OpenFile progmanIni(pc::windows::_lopen(files.progmanIni, pc::windows::OF_READWRITE));
  if (!progmanIni.IsOpen()) return updater.Fail(kFileOpenError, files.progmanIni);
  OpenFile progmanSav(pc::windows::_lcreat(files.progmanSav, 0));
  if (!progmanSav.IsOpen()) return updater.Fail(kFileCreationError, files.progmanSav);
  const CopyTarget targets[] = {{progmanSav.Get(), files.progmanSav}};
  if (updater.CopyBlocks(progmanIni.Get(), files.progmanIni, targets) != 0) return -1;
  progmanIni.Close();
  updater.RewriteValues(progmanSav.Get(), files.progmanIni, files.drive);
  return 0;
}

}  // namespace

int UpdateIniFiles(HWND owner, HWND dialog) {
  Updater updater(owner);
  IniFiles files;
  if (SaveWinIni(updater, files) != 0) return -1;
  if (MergeWinAdd(updater, files) != 0) return -1;
  {
    OpenFile win2Ini;
    if (RecreateWinIni(updater, files, win2Ini) != 0) return -1;
    updater.RewriteValues(win2Ini.Get(), files.winIni, files.drive);
  }
  pc::dos::DeleteFile(files.win2Ini);
  pc::windows::SetWindowText(dialog, kProgmanCaption);
  pc::windows::SetDlgItemText(dialog, kMessageTextItem, kProgmanText);
  return UpdateProgmanIni(updater, files);
}

}  // namespace winimend

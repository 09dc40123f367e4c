/*
 * Decides what the new startup batch file holds, line by line. A scan over all old lines comes
 * first and fills AutoexecScan; the head is then written with the standard lines, and each old
 * line is remarked, dropped or copied. Dropped lines are mostly those the head has replaced.
 * AutoexecFlags remembers which kinds were met, and the finishing step uses it to record the head
 * lines that are new and to add missing closing commands. A fresh file is written in one go,
 * without scan or entries.
 */
#include "tools/bootmend/autoexec_rules.h"

#include <array>
#include <utility>

#include "tools/bootmend/change_list.h"
#include "tools/bootmend/line_text.h"

namespace bootmend {
namespace {

constexpr std::string_view kCacheFail = "bootmend.exe: Error in fputs() of rem pc-cache line";
constexpr std::string_view kSmartdrvFail = "bootmend.exe: Error in fputs() of smartdrv line";
constexpr std::string_view kFastopenFail =
    "bootmend.exe: error in fputs() of FASTOPEN to C:\\autoexec.TMP";
constexpr std::string_view kPathFail = "bootmend.exe: Error in fputs() of path line";
constexpr std::string_view kCopyFail = "bootmend.exe: Error in fputs() of autoexec.bat line";

std::string DrivePath(char drive, std::string_view rest) {
  std::string path(1, drive);
  path += ":\\";
  path += rest;
  return path;
}

// The list after PATH (or SET PATH) and the '=' or blanks that follow the word.
std::string_view PathValue(std::string_view text) {
  std::string_view rest = TrimLeading(text);
  // The text must have passed IsPathLine, in upper case; otherwise the wrong characters are cut
  // off. "SET PATH = C:\DOS" gives "C:\DOS".
  rest.remove_prefix(rest.starts_with("SET PATH") ? 8 : 4);
  while (!rest.empty() && (IsBlank(rest.front()) || rest.front() == '=')) rest.remove_prefix(1);
  return rest;
}

// A component as DOS uses it: blanks and a trailing backslash (other than a root's) do not count.
std::string_view Component(std::string_view text) {
  text = Trim(text);
  // "C:\DOS\" becomes "C:\DOS", while "C:\" has just 3 characters and keeps its backslash, without
  // which it would mean the current directory of the drive.
  if (text.size() > 3 && text.back() == '\\') text.remove_suffix(1);
  return text;
}

// Compares whole components, so "C:\DOS" is not found in "C:\DOSX". For the last one, find gives
// npos and substr takes the rest of the list.
bool HasComponent(std::string_view list, std::string_view directory) {
  while (true) {
    const size_t semicolon = list.find(';');
    if (Component(list.substr(0, semicolon)) == directory) return true;
    if (semicolon == std::string_view::npos) return false;
    list.remove_prefix(semicolon + 1);
  }
}

void Copy(std::string_view textSave, BootWriter& writer) {
  Put(writer, Target::kNewFile, textSave, kCopyFail, kAutoexecFailure);
}

// Keeps the old line in the file as a remark and records old and new text as a changed entry.
void Remark(std::string_view textSave, std::string_view failLine, BootWriter& writer) {
  const std::string line = "rem " + std::string(textSave);
  Put(writer, Target::kNewFile, line, failLine, kAutoexecFailure);
  ChangedLine(writer, textSave, line);
}

bool BeginsWithXj(std::string_view text) {
  std::string_view rest = TrimLeading(text);
  // XJ must stand alone or be followed by a blank, so "XJOB" does not match. The size test comes
  // first and keeps rest[2] within the text.
  return rest.starts_with("XJ") && (rest.size() == 2 || IsBlank(rest[2]));
}

}  // namespace

std::string DosSmartdrvPath(const AutoexecFacts& facts) {
  return DrivePath(facts.dosDrive, "DOS\\SMARTDRV.EXE");
}

std::string WindowsSmartdrvPath(const AutoexecFacts& facts) {
  return DrivePath(facts.windowsDrive, "WINDOWS\\SMARTDRV.EXE");
}

std::string FastopenLine(const AutoexecFacts& facts) {
  return DrivePath(facts.dosDrive, "DOS\\FASTOPEN C:=100");
}

// With every drive at C and no stacker entry this gives
// "path=c:\;C:\dos;C:\windows;C:\xj;C:\kirvo".
std::string FreshPathLine(const AutoexecFacts& facts) {
  std::string line = "path=c:\\;" + DrivePath(facts.dosDrive, "dos;") +
                     DrivePath(facts.windowsDrive, "windows;") + DrivePath(facts.xjDrive, "xj;") +
                     DrivePath(facts.kirvoDrive, "kirvo");
  // The value '9' leaves the stacker entry out.
  if (facts.stackerDrive != '9') line += ";" + DrivePath(facts.stackerDrive, "stacker");
  return line;
}

bool IsPathLine(std::string_view text) {
  return BeginsWithWord(text, "PATH") || BeginsWithWord(text, "SET PATH");
}

// Appends the wanted directories that the list lacks and keeps the existing order. With all drives
// at C, "PATH=C:\DOS" becomes "PATH=C:\DOS;C:\;C:\WINDOWS;C:\XJ;C:\KIRVO". changed is set but not
// cleared, so the caller must start it at false.
std::string MergePath(std::string_view text, const AutoexecFacts& facts, bool& changed) {
  const std::array<std::pair<char, std::string_view>, 5> wanted{{{'C', ""},
                                                                 {facts.dosDrive, "DOS"},
                                                                 {facts.windowsDrive, "WINDOWS"},
                                                                 {facts.xjDrive, "XJ"},
                                                                 {facts.kirvoDrive, "KIRVO"}}};
  std::string merged(text);
  for (const auto& [drive, directory] : wanted) {
    const std::string path = DrivePath(drive, directory);
    // The list is taken from merged anew each time: appending may move the string's storage, and a
    // directory just added must be seen.
    if (HasComponent(PathValue(merged), path)) continue;
    merged += ";" + path;
    changed = true;
  }
  return merged;
}

// Runs over every old line before anything is written. When several lines match, the last one
// stands, as each overwrites the one before. winSmart keeps the line as read, while PathLine is
// built from the TestText form and ends in a line end.
void ScanAutoexecLine(const AutoexecFacts& facts, AutoexecScan& scan, std::string_view textSave) {
  if (Contains(textSave, "SMARTDRV")) scan.winSmart = textSave;
  const std::string text = TestText(textSave);
  if (!IsPathLine(text)) return;
  scan.bPath = true;
  bool changed = false;
  scan.PathLine = MergePath(text, facts, changed) + "\n";
  if (changed) scan.bPathChanged = true;
}

// The first rule that holds wins: the bCache option, then the old file's own SMARTDRV line with
// whatever switches it has, then the DOS copy if bDOS6 is set, then the Windows copy. With none of
// these the PC-CACHE command is used. The failure message goes along with the choice.
CacheLine ChooseCacheLine(const Options& options, const AutoexecFacts& facts,
                          std::string_view winSmart) {
  if (options.bCache) return {std::string(kPcCacheCommand), kCacheFail};
  if (!winSmart.empty()) return {std::string(winSmart), kSmartdrvFail};
  if (options.bDOS6 && facts.dosSmartdrvExists) return {DosSmartdrvPath(facts), kSmartdrvFail};
  if (facts.windowsSmartdrvExists) return {WindowsSmartdrvPath(facts), kSmartdrvFail};
  return {std::string(kPcCacheCommand), kCacheFail};
}

// Writes the standard lines ahead of the old ones. Except for a fresh path, no entry is made here,
// because only the old lines can show whether a line is new or replaces another.
void WriteAutoexecHead(const Options& options, const AutoexecFacts& facts,
                       const AutoexecScan& scan, BootWriter& writer) {
  Put(writer, Target::kNewFile, "@ECHO OFF\n", "bootmend.exe: Error in fputs() of ECHO OFF line",
      kAutoexecFailure);
  const CacheLine cache = ChooseCacheLine(options, facts, scan.winSmart);
  // An old SMARTDRV line may bring its own line end, and the built paths have none.
  Put(writer, Target::kNewFile, WithLineEnd(cache.text), cache.failLine, kAutoexecFailure);
  if (!options.b486) {
    Put(writer, Target::kNewFile, FastopenLine(facts) + "\n", kFastopenFail, kAutoexecFailure);
  }
  Put(writer, Target::kNewFile, WithLineEnd(kSetVoskLine),
      "bootmend.exe: Error in fputs() of SET VOSK line", kAutoexecFailure);
  Put(writer, Target::kNewFile, WithLineEnd(kPromptLine),
      "bootmend.exe: Error in fputs() of PROMPT line ", kAutoexecFailure);
  if (scan.bPath) {
    // PathLine got its line end in the scan, so none is added here.
    Put(writer, Target::kNewFile, scan.PathLine, kPathFail, kAutoexecFailure);
  } else {
    const std::string fresh = FreshPathLine(facts);
    Put(writer, Target::kNewFile, fresh + "\n", kPathFail, kAutoexecFailure);
    AddedLine(writer, fresh);
  }
}

// The first test that matches settles the line, so their order is part of the rules. Lines that
// match none are copied as read, and the tests use the TestText form.
void AutoexecLine(const Options& options, const AutoexecFacts& facts, const AutoexecScan& scan,
                  AutoexecFlags& flags, std::string_view textSave, BootWriter& writer) {
  const std::string text = TestText(textSave);
  // Must come before the next test, which this text would also match; the head already has the
  // line, so it is dropped without an entry.
  if (Contains(text, "@ECHO OFF")) return;
  if (Contains(text, "ECHO OFF")) {
    return Remark(textSave, "bootmend.exe: Error in fputs() of rem echo off line", writer);
  }
  if (Contains(text, "LOGO")) {
    return Remark(textSave, "bootmend.exe: Error in fputs() of rem logo line", writer);
  }
  if (Contains(text, "CD\\ORVENT")) {
    return Remark(textSave, "bootmend.exe: Error in fputs() of rem cd orvent line", writer);
  }
  if (Contains(text, "MENU")) {
    return Remark(textSave, "bootmend.exe: Error in fputs() of rem menu line", writer);
  }
  if (Contains(text, "SMARTDRV")) {
    // The line gives way to the head's cache line: the entry names that line, unless it is this
    // one (the same in any case).
    flags.bSmart = true;
    // Asks with the same arguments as the head, so the entry names the line really written. With
    // bCache set, for instance, an old SMARTDRV line is recorded as changed to the PC-CACHE
    // command.
    const std::string written = ChooseCacheLine(options, facts, scan.winSmart).text;
    if (TestText(written) != text) ChangedLine(writer, textSave, written);
    return;
  }
  if (Contains(text, "PROMPT")) {
    flags.bPrompt = true;
    return;
  }
  if (Contains(text, "PC-CACHE")) {
    // The exact command is dropped without an entry. Any other PC-CACHE line becomes a remark,
    // unless it already is one, and with bCache it also makes FinishAutoexec record the command as
    // added.
    if (Contains(text, kPcCacheCommand)) return;
    if (options.bCache) flags.bPCcache = true;
    if (BeginsWith(text, "REM")) return;
    return Remark(textSave, kCacheFail, writer);
  }
  if (IsPathLine(text)) {
    // The head has written the merged path, so the old line goes; an entry is made only if the
    // merge added a directory.
    if (scan.bPathChanged) ChangedLine(writer, textSave, scan.PathLine);
    return;
  }
  if (Contains(text, "FASTOPEN")) {
    flags.bFOpen = true;
    // With b486 the head writes no FASTOPEN line, so the old one is truly gone; otherwise it has a
    // successor.
    if (options.b486) DeletedLine(writer, textSave);
    return;
  }
  if (BeginsWith(text, "SET VOSK")) {
    flags.bSetVosk = true;
    return;
  }
  // Taken before this line can set bWin, so it tells whether an earlier line started WIN. The CD
  // C:\XJ and XJ lines after such a line are deleted, while those before it are copied.
  const bool afterWin = flags.bWin;
  if (BeginsWithWord(text, "WIN")) flags.bWin = true;
  const bool cdXj = BeginsWithWord(text, "CD C:\\XJ");
  const bool xj = !cdXj && BeginsWithXj(text);
  // The flags are set even if the line is then deleted, which keeps FinishAutoexec from adding it
  // again.
  if (cdXj) flags.bCdXj = true;
  if (xj) flags.bXj = true;
  if ((cdXj || xj) && afterWin) return DeletedLine(writer, textSave);
  Copy(textSave, writer);
}

// Call this once, after the last old line, when the flags are final.
void FinishAutoexec(const Options& options, const AutoexecFacts& facts,
                    const AutoexecFlags& flags, BootWriter& writer) {
  // The head already wrote these lines; the entries record them.
  if (!flags.bFOpen && !options.b486) AddedLine(writer, FastopenLine(facts));
  if (!flags.bSetVosk) AddedLine(writer, kSetVoskLine);
  // With bSmart unset no old line named SMARTDRV, so there is none to pass on. With bCache the
  // choice would be the PC-CACHE command, which has its own flag.
  if (!flags.bSmart && !options.bCache) AddedLine(writer, ChooseCacheLine(options, facts, "").text);
  if (!flags.bPrompt) AddedLine(writer, kPromptLine);
  if (flags.bPCcache) AddedLine(writer, kPcCacheCommand);
  // A file that starts WIN gets neither closing command, since they would follow the WIN line.
  if (!flags.bCdXj && !flags.bWin) {
    PutOwnLine(writer, "cd c:\\xj", "bootmend.exe: Error in fputs() of cd \\xj line",
               kAutoexecFailure);
    AddedLine(writer, "cd c:\\xj");
  }
  if (!flags.bXj && !flags.bWin) {
    PutOwnLine(writer, "xj", "bootmend.exe: Error in fputs() of xj line", kAutoexecFailure);
    AddedLine(writer, "xj");
  }
}

// Puts the prompt and SET VOSK lines before the cache line, unlike the head of a rewritten file.
void WriteFreshAutoexec(const Options& options, const AutoexecFacts& facts, BootWriter& writer) {
  Put(writer, Target::kNewFile,
      "@ECHO OFF\n" + WithLineEnd(kPromptLine) + WithLineEnd(kSetVoskLine),
      "bootmend.exe: error in fputs() of ECHO, PROMPT, SET to C:\\autoexec.TMP",
      kAutoexecFailure);
  // There is no old line to prefer, so options and the SMARTDRV files found decide.
  CacheLine cache = ChooseCacheLine(options, facts, "");
  // Only the cache asked for by option gets this message; PC-CACHE as the last resort keeps the
  // usual one.
  if (options.bCache) cache.failLine = "bootmend.exe: error in fputs() of PC-CACHE to C:\\autoexec.TMP";
  Put(writer, Target::kNewFile, cache.text + "\n", cache.failLine, kAutoexecFailure);
  if (!options.b486) {
    Put(writer, Target::kNewFile, FastopenLine(facts) + "\n", kFastopenFail, kAutoexecFailure);
  }
  Put(writer, Target::kNewFile, FreshPathLine(facts) + "\n", kPathFail, kAutoexecFailure);
  Put(writer, Target::kNewFile, "cd c:\\xj\n", "bootmend.exe: Error in fputs() of cd \\xj line",
      kAutoexecFailure);
  // The fresh file ends without a line end after xj.
  Put(writer, Target::kNewFile, "xj", "bootmend.exe: Error in fputs() of xj line",
      kAutoexecFailure);
}

}  // namespace bootmend

/*
 * Carries out the commands that need no program file. FindInternalCommand looks a name up in
 * kCommands, and the function it returns gets the raw tail of the line. Commands on files and
 * directories split the tail with Arguments, which drops switches, while ECHO, SET and PATH work
 * on the text itself to keep its spacing and signs. COPY, DEL and REN expand a pattern with
 * Matches and put the directory back in front of each found name. Normal output goes through Out,
 * and results are kOk or kFailed.
 */
#include "platform/dos/shell/internal_commands.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/dos/shell/command_line.h"
#include "platform/dos/shell/command_processor.h"
#include "platform/dos/shell/screen_clear.h"

namespace pc::dos::shell {
namespace {

// Hides the kOk of pc::dos in this namespace and serves two uses, as a command's exit code and as
// the value DOS calls are compared with, so it must stay equal to DOS's success code.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr size_t kCopyChunk = 16384;

// ---- small helpers ----

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  // The result is a view into the caller's text, not a copy, so that text must outlive it.
  s = TrimLeft(s);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The words that are not switches.
std::vector<std::string> Arguments(std::string_view tail) {
  std::vector<std::string> args;
  for (std::string& w : CommandWords(tail)) {
    // CommandWords gives no empty words, so front() has a character to read. A '/' starts a new
    // word even inside one: "A.TXT/V B.TXT" gives A.TXT and B.TXT.
    if (w.front() != '/') args.push_back(std::move(w));
  }
  return args;
}

// "C:\DIR\" of "C:\DIR\NAME", "C:" of "C:NAME", "" of "NAME".
std::string DirectoryPart(std::string_view path) {
  // The separator is kept, so a found name can be added directly to the result.
  size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string NamePart(std::string_view path) {
  size_t cut = path.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool IsDirectory(std::string_view path) {
  // A bare drive and a path ending in a separator count as directories without asking DOS, whether
  // or not they exist; a wrong one shows up when it is used.
  if (path.size() == 2 && path[1] == ':') return true;
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return true;
  uint8_t attributes = 0;
  return GetAttributes(path, attributes) == kOk && (attributes & kAttrDirectory) != 0;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string out(directory);
  // Nothing is put after a colon: "C:" and "A.TXT" make "C:A.TXT", which is relative to that
  // drive's current directory, whereas "C:\A.TXT" would mean its root.
  if (!out.empty() && out.back() != '\\' && out.back() != ':' && out.back() != '/') out += '\\';
  out += name;
  return out;
}

// A directory named as a pattern means every file in it.
std::string FilePattern(std::string_view given) {
  if (given.empty()) return "*.*";
  if (IsDirectory(given)) return JoinPath(given, "*.*");
  return std::string(given);
}

// The whole list is collected before the caller acts, so deleting, renaming or creating files
// cannot disturb a search in progress. An attribute of 0 finds ordinary files only; kAttrDirectory
// adds directories. A failed search gives an empty list.
std::vector<FindData> Matches(std::string_view pattern, uint8_t attributes) {
  std::vector<FindData> found;
  FindData data;
  for (uint16_t e = FindFirst(pattern, attributes, data); e == kOk; e = FindNext(data)) {
    found.push_back(data);
  }
  return found;
}

uint8_t DriveOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    char c = UpperCase(path.substr(0, 1))[0];
    // Drives here count from 1, with 0 for the current one: "C:\X" gives 3. GetCurrentDrive counts
    // from 0, so turning a number from here back into a letter needs the - 1 seen in the callers.
    return static_cast<uint8_t>(c - 'A' + 1);
  }
  return 0;
}

char CurrentDriveLetter() { return static_cast<char>('A' + GetCurrentDrive()); }

std::string CurrentDirectoryText(uint8_t drive) {
  std::string dir;
  // An empty result means the drive could not be read; a good one has at least "C:\", so callers
  // can test for empty.
  if (GetCurrentDirectory(drive, dir) != kOk) return "";
  char letter = drive == 0 ? CurrentDriveLetter() : static_cast<char>('A' + drive - 1);
  return std::string(1, letter) + ":\\" + dir;
}

std::string DosDateText(uint16_t date) {
  // The day is in bits 0 to 4, the month in bits 5 to 8 and the years since 1980 above them. 5769
  // is day 9, month 4 and year 11, shown as 04-09-91. The remainder makes the year 2000 show as
  // 00.
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02u", (date >> 5) & 15u, date & 31u,
                ((date >> 9) + 80u) % 100u);
  return text;
}

std::string DosTimeText(uint16_t time) {
  // The hour is in the top five bits and the minute in the next six; the seconds below are not
  // shown. 26784 is hour 13, minute 5, shown as " 1:05p"; hour 0 shows as 12 with an 'a'.
  unsigned hour = time >> 11, minute = (time >> 5) & 63u;
  char text[16];
  std::snprintf(text, sizeof text, "%2u:%02u%c", hour % 12 == 0 ? 12 : hour % 12, minute,
                hour < 12 ? 'a' : 'p');
  return text;
}

std::string Grouped(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes wherever the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left, "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Padded(std::string_view text, size_t width, bool right = false) {
  // Longer text is kept whole, which also keeps the subtraction from wrapping below zero.
  std::string pad(text.size() < width ? width - text.size() : 0, ' ');
  return right ? pad + std::string(text) : std::string(text) + pad;
}

// The volume label as find-first gives it ("SYSTEM D.ISK") and as people read it.
bool VolumeLabel(char drive, std::string& label) {
  FindData data;
  std::string pattern = std::string(1, drive) + ":\\*.*";
  if (FindFirst(pattern, kAttrVolume, data) != kOk) return false;
  label = data.name;
  // The search returns the 11-character label split as a file name, with a dot after the first 8.
  // Padding the first part to 8 restores blanks lost before the dot: "AB.C" becomes "AB", six
  // blanks and "C".
  if (size_t dot = label.find('.'); dot != std::string::npos) {
    label = Padded(label.substr(0, dot), 8) + label.substr(dot + 1);
  }
  return true;
}

void VolumeLine(char drive) {
  std::string label;
  if (VolumeLabel(drive, label)) {
    Out(std::string(" Volume in drive ") + drive + " is " + label + "\r\n");
  } else {
    Out(std::string(" Volume in drive ") + drive + " has no label\r\n");
  }
}

// Reads a whole DOS file; false when it cannot be opened or read.
bool ReadWholeFile(std::string_view path, std::string& contents) {
  Handle h = 0;
  if (OpenFile(path, kOpenRead, h) != kOk) return false;
  contents.clear();
  std::vector<uint8_t> buffer(kCopyChunk);
  bool ok = true;
  for (;;) {
    size_t done = 0;
    if (ReadFile(h, buffer, done) != kOk) {
      ok = false;
      break;
    }
    // A successful read of no bytes is how DOS reports the end of a file.
    if (done == 0) break;
    contents.append(reinterpret_cast<const char*>(buffer.data()), done);
  }
  CloseFile(h);
  return ok;
}

bool WriteAllTo(Handle h, std::string_view bytes) {
  size_t done = 0;
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // DOS reports a full disk as a successful write of fewer bytes, so the count must be checked as
  // well as the error.
  return WriteFile(h, data, done) == kOk && done == bytes.size();
}

// ---- the commands ----

int ChangeDirectoryCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  // Without a directory, "CD" and "CD D:" only show where the current or the named drive stands.
  if (args.empty() || (args[0].size() == 2 && args[0][1] == ':')) {
    uint8_t drive = args.empty() ? 0 : DriveOf(args[0]);
    std::string text = CurrentDirectoryText(drive);
    if (text.empty()) {
      Err("Invalid drive specification");
      return kFailed;
    }
    Out(text + "\r\n");
    return kOk;
  }
  if (ChangeDirectory(args[0]) != kOk) {
    Err("Invalid directory");
    return kFailed;
  }
  return kOk;
}

int DirCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  std::string pattern = FilePattern(args.empty() ? "" : args[0]);
  // A name without an extension lists every extension, as DIR does.
  std::string name = NamePart(pattern);
  // "DIR STUB" becomes "STUB.*". A directory has already been turned into a "*.*" pattern and is
  // left alone.
  if (name.find('.') == std::string::npos && name != "*") pattern += ".*";
  uint8_t drive = DriveOf(pattern);
  char letter = drive == 0 ? CurrentDriveLetter() : static_cast<char>('A' + drive - 1);
  std::string directory = DirectoryPart(pattern);
  std::string shown;
  if (directory.empty() || directory == std::string(1, letter) + ":") {
    shown = CurrentDirectoryText(drive);
  } else if (directory.size() >= 2 && directory[1] == ':' && directory.size() > 2 &&
             directory[2] == '\\') {
    shown = UpperCase(directory);
  } else {
    // The drive prefix is cut off before joining, as the current directory text already has it:
    // "D:SUB\" with D: at "D:\WORK" shows "D:\WORK\SUB".
    shown = JoinPath(CurrentDirectoryText(drive), UpperCase(directory.substr(drive ? 2 : 0)));
  }
  // The closing backslash goes, except in a root such as "C:\", which is three characters long and
  // needs it.
  if (shown.size() > 3 && shown.back() == '\\') shown.pop_back();
  VolumeLine(letter);
  Out(" Directory of " + shown + "\r\n\r\n");
  std::vector<FindData> found = Matches(pattern, kAttrDirectory);
  if (found.empty()) {
    Err("File not found");
    return kFailed;
  }
  uint64_t bytes = 0;
  size_t files = 0;
  for (const FindData& f : found) {
    std::string base = f.name, ext;
    size_t dot = f.name.find('.');
    // The dots of "." and ".." are the name itself and must not be split off as an extension.
    if (dot != std::string::npos && f.name != "." && f.name != "..") {
      base = f.name.substr(0, dot);
      ext = f.name.substr(dot + 1);
    }
    bool directory = (f.attributes & kAttrDirectory) != 0;
    // Both forms are 10 wide, so the right alignment to 13 below starts <DIR> at the left edge of
    // the size column while numbers end at its right.
    std::string size = directory ? "<DIR>     " : Padded(Grouped(f.size), 10, true);
    Out(Padded(base, 8) + " " + Padded(ext, 3) + " " + Padded(size, 13, true) + " " +
        DosDateText(f.date) + "  " + DosTimeText(f.time) + "\r\n");
    if (!directory) {
      bytes += f.size;
      ++files;
    }
  }
  DiskFreeSpace space;
  uint64_t freeBytes = 0;
  if (GetDiskFreeSpace(drive, space) == kOk) {
    // The first factor is widened so that the whole product is made in 64 bits: 60000 clusters of
    // 128 sectors of 512 bytes are already 3,932,160,000 bytes.
    freeBytes = uint64_t{space.availableClusters} * space.sectorsPerCluster * space.bytesPerSector;
  }
  Out(Padded(std::to_string(files), 9, true) + " file(s) " + Padded(Grouped(bytes), 14, true) +
      " bytes\r\n" + Padded(Grouped(freeBytes), 33, true) + " bytes free\r\n");
  return kOk;
}

// Copies one file (or appends it, for a joined copy); false with the message printed.
bool CopyOneFile(const std::string& from, const std::string& to, bool append) {
  std::string contents;
  if (!ReadWholeFile(from, contents)) {
    Err("File not found - " + from);
    return false;
  }
  Handle in = 0;
  uint16_t date = 0, time = 0;
  // ReadWholeFile has closed its handle, so the source is opened again to get its date and time.
  if (OpenFile(from, kOpenRead, in) == kOk) {
    GetFileDateTime(in, date, time);
    CloseFile(in);
  }
  Handle out = 0;
  // Creating empties an existing target; opening for append keeps the parts already joined and
  // needs the seek below.
  uint16_t error = append ? OpenFile(to, kOpenWrite, out) : CreateFile(to, 0, out);
  if (error != kOk) {
    Err(error == kAccessDenied ? "Access denied" : "File creation error");
    return false;
  }
  uint32_t position = 0;
  if (append) SeekFile(out, 0, kSeekEnd, position);
  bool written = WriteAllTo(out, contents);
  // The stamp is set after the data, so the write cannot replace it; appended parts do not set
  // one.
  if (written && !append) SetFileDateTime(out, date, time);
  CloseFile(out);
  if (!written) {
    // After a failed append the target stays, because it also holds the files joined before.
    if (!append) DeleteFile(to);  // a partial copy is worse than none
    Err("Insufficient disk space");
    return false;
  }
  return true;
}

// The full DOS text of a path, to see whether a copy would land on its own source.
std::string FullName(std::string_view path) {
  std::string dir = DirectoryPart(path);
  uint8_t drive = DriveOf(path);
  std::string name = NamePart(path);
  std::string base;
  if (dir.size() > 2 && dir[1] == ':' && dir[2] == '\\') {
    base = dir;
  } else if (dir.size() >= 1 && dir[0] == '\\') {
    base = std::string(1, CurrentDriveLetter()) + ":" + dir;
  } else {
    // For "C:A.TXT" the part after the drive is empty, so the base becomes "C:\WORK\" when that is
    // the current directory, and the result is "C:\WORK\A.TXT". Upper case makes names typed
    // differently compare equal.
    base = JoinPath(CurrentDirectoryText(drive), dir.substr(drive ? 2 : 0));
  }
  return UpperCase(JoinPath(base, name));
}

int CopyCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  if (args.empty()) {
    Err("Required parameter missing");
    return kFailed;
  }
  // CommandWords leaves '+' inside words, so the raw tail is searched for it.
  if (args.size() > 2 || tail.find('+') != std::string_view::npos) {
    Err("Too many parameters");
    return kFailed;
  }
  std::string source = FilePattern(args[0]);
  std::string target = args.size() > 1 ? args[1] : std::string(".");
  std::vector<FindData> found = Matches(source, 0);
  if (found.empty()) {
    Err("File not found - " + args[0]);
    Out("        0 file(s) copied\r\n");
    return kFailed;
  }
  std::string sourceDir = DirectoryPart(source);
  bool intoDirectory = target == "." || IsDirectory(target);
  // Several files sent to one plain name are joined: the first creates the target and the others
  // are appended.
  bool join = !intoDirectory && !HasWildcards(target) && found.size() > 1;
  size_t copied = 0;
  bool failed = false;
  for (size_t i = 0; i < found.size(); ++i) {
    const FindData& f = found[i];
    std::string from = sourceDir + f.name;
    std::string to;
    if (intoDirectory) {
      to = target == "." ? f.name : JoinPath(target, f.name);
    } else if (HasWildcards(target)) {
      // With the target "*.BAK", A.TXT becomes A.BAK.
      to = DirectoryPart(target) + ApplyNameMask(f.name, NamePart(target));
    } else {
      to = target;
    }
    if (FullName(from) == FullName(to)) {
      Err("File cannot be copied onto itself");
      // Only this file is skipped and the loop goes on, but a failed copy further down ends the
      // whole command.
      failed = true;
      continue;
    }
    if (HasWildcards(source)) Out(UpperCase(from) + "\r\n");
    if (!CopyOneFile(from, to, join && i > 0)) {
      failed = true;
      break;
    }
    // A joined copy counts as one file however many sources went into it.
    if (!join || i == 0) ++copied;
  }
  Out(Padded(std::to_string(copied), 9, true) + " file(s) copied\r\n");
  return failed ? kFailed : kOk;
}

// Declared early because kCommands refers to it before its definition.
int DeleteCommand(std::string_view tail);

int RenameCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  if (args.size() < 2) {
    Err(args.empty() ? "Required parameter missing" : "Invalid number of parameters");
    return kFailed;
  }
  // The new name may hold no drive or directory: a renamed file stays in the directory of the
  // first argument.
  if (args[1].find_first_of("\\:") != std::string::npos) {
    Err("Invalid parameter");
    return kFailed;
  }
  std::vector<FindData> found = Matches(args[0], 0);
  std::string dir = DirectoryPart(args[0]);
  // No match at all counts as a failure too. The loop goes on after a refused rename, and a single
  // message at the end covers both cases.
  bool failed = found.empty();
  for (const FindData& f : found) {
    // With the mask "B*.TXT", ABC.TXT becomes BBC.TXT: B replaces the first letter and '*' takes
    // the source from its second letter on.
    std::string to = dir + ApplyNameMask(f.name, args[1]);
    if (RenameFile(dir + f.name, to) != kOk) failed = true;
  }
  if (failed) {
    Err("Duplicate file name or file not found");
    return kFailed;
  }
  return kOk;
}

int MakeDirectoryCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  if (args.empty()) {
    Err("Required parameter missing");
    return kFailed;
  }
  if (MakeDirectory(args[0]) != kOk) {
    Err("Unable to create directory");
    return kFailed;
  }
  return kOk;
}

int RemoveDirectoryCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  if (args.empty()) {
    Err("Required parameter missing");
    return kFailed;
  }
  if (RemoveDirectory(args[0]) != kOk) {
    Err("Invalid path, not directory,\r\nor directory not empty");
    return kFailed;
  }
  return kOk;
}

int TypeCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  if (args.empty()) {
    Err("Required parameter missing");
    return kFailed;
  }
  std::string contents;
  if (HasWildcards(args[0]) || !ReadWholeFile(args[0], contents)) {
    Err("File not found - " + args[0]);
    return kFailed;
  }
  // Ctrl-Z marks the end of a DOS text file; what follows it is not shown.
  if (size_t eof = contents.find('\x1A'); eof != std::string::npos) contents.resize(eof);
  Out(contents);
  return kOk;
}

int EchoCommand(std::string_view tail) {
  // One separator after the word is dropped and further blanks are kept, so two blanks before HI
  // print " HI".
  std::string_view text = tail.empty() ? tail : tail.substr(1);
  std::string_view word = Trim(text);
  // "ECHO." arrives with the tail "." and must print an empty line, so only a blank tail without
  // the dot shows the state.
  if (tail.empty() || (word.empty() && tail[0] != '.')) {
    Out(Shell().echo ? "ECHO is on\r\n" : "ECHO is off\r\n");
  } else if (SameTextIgnoringCase(word, "ON") || SameTextIgnoringCase(word, "OFF")) {
    Shell().echo = SameTextIgnoringCase(word, "ON");
  } else {
    Out(std::string(text) + "\r\n");
  }
  return kOk;
}

void SetVariable(const std::string& name, std::string_view value) {
  std::vector<std::string>& env = Shell().environment;
  for (size_t i = 0; i < env.size(); ++i) {
    // The old entry is removed and the new one goes at the end, which keeps one entry per name
    // whatever its case. An empty value only removes.
    if (SameTextIgnoringCase(env[i].substr(0, env[i].find('=')), name)) {
      env.erase(env.begin() + static_cast<long>(i));
      break;
    }
  }
  if (!value.empty()) env.push_back(name + "=" + std::string(value));
}

int SetCommand(std::string_view tail) {
  std::string_view text = TrimLeft(tail);
  if (text.empty()) {
    for (const std::string& s : Shell().environment) Out(s + "\r\n");
    return kOk;
  }
  size_t eq = text.find('=');
  // Both a missing '=' and an empty name are refused, so "SET NAME" does not show one variable.
  if (eq == std::string_view::npos || Trim(text.substr(0, eq)).empty()) {
    Err("Syntax error");
    return kFailed;
  }
  // Blanks around the name go, but the value is kept as typed: "SET a = b" stores A with the value
  // " b".
  SetVariable(UpperCase(Trim(text.substr(0, eq))), text.substr(eq + 1));
  return kOk;
}

int PathCommand(std::string_view tail) {
  // ParseCommandLine ends the command word at '=' and leaves the sign in the tail, so
  // "PATH=C:\TOOLS" and "PATH C:\TOOLS" arrive here differently and are made alike.
  std::string_view text = Trim(tail);
  while (!text.empty() && text.front() == '=') text.remove_prefix(1);
  if (text.empty()) {
    auto path = FindEnvironmentValue(Shell().environment, "PATH");
    Out(path ? "PATH=" + *path + "\r\n" : std::string("No Path\r\n"));
    return kOk;
  }
  // A lone ";" gives an empty value, with which SetVariable removes PATH. FindExternal reads the
  // same environment, so a change counts from the next command on.
  SetVariable("PATH", text == ";" ? std::string() : UpperCase(text));
  return kOk;
}

int VersionCommand(std::string_view) {
  DosVersion v = GetDosVersion();
  char text[48];
  std::snprintf(text, sizeof text, "\r\nDOS Version %u.%02u\r\n\r\n", v.major, v.minor);
  Out(text);
  return kOk;
}

int VolumeCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  uint8_t drive = args.empty() ? 0 : DriveOf(args[0]);
  char letter = drive == 0 ? CurrentDriveLetter() : static_cast<char>('A' + drive - 1);
  DiskFreeSpace space;
  // The call serves only to test the drive: VolumeLine would otherwise report an unreadable one as
  // having no label.
  if (GetDiskFreeSpace(drive, space) != kOk) {
    Err("Invalid drive specification");
    return kFailed;
  }
  VolumeLine(letter);
  return kOk;
}

int ClearScreenCommand(std::string_view) {
  ClearScreen();
  return kOk;
}

// RunCommandLine has put redirections in place by now, so "REM > A.TXT" still creates an empty
// file.
int RemarkCommand(std::string_view) { return kOk; }

int ExitCommand(std::string_view) {
  Shell().exitRequested = true;
  return kOk;
}

struct CommandEntry {
  const char* name;
  InternalCommand run;
};

// The count must match the rows: with too few, the last entries would have null names that
// FindInternalCommand compares. A new command that may be typed glued to a path also needs its
// name in kGluedCommands.
constexpr std::array<CommandEntry, 21> kCommands = {{
    {"CD", ChangeDirectoryCommand},  {"CHDIR", ChangeDirectoryCommand},
    {"DIR", DirCommand},             {"COPY", CopyCommand},
    {"DEL", DeleteCommand},          {"ERASE", DeleteCommand},
    {"REN", RenameCommand},          {"RENAME", RenameCommand},
    {"MD", MakeDirectoryCommand},    {"MKDIR", MakeDirectoryCommand},
    {"RD", RemoveDirectoryCommand},  {"RMDIR", RemoveDirectoryCommand},
    {"TYPE", TypeCommand},           {"ECHO", EchoCommand},
    {"SET", SetCommand},             {"PATH", PathCommand},
    {"VER", VersionCommand},         {"VOL", VolumeCommand},
    {"CLS", ClearScreenCommand},     {"REM", RemarkCommand},
    {"EXIT", ExitCommand},
}};

int DeleteCommand(std::string_view tail) {
  std::vector<std::string> args = Arguments(tail);
  if (args.empty()) {
    Err("Required parameter missing");
    return kFailed;
  }
  std::string pattern = FilePattern(args[0]);
  std::string name = NamePart(pattern);
  // FilePattern has turned a directory into "*.*" by now, so "DEL TOOLS" on a directory asks as
  // well.
  if (name == "*.*" || name == "*") {
    Out("All files in directory will be deleted!\r\nAre you sure (Y/N)?");
    // The answer is one character from the current input, so a file after < can supply it. The end
    // of the input gives -1, which counts as no.
    int answer = Shell().io.readChar ? Shell().io.readChar() : -1;
    // Reading does not echo, so the key is shown here; control characters and the end of the input
    // show only the line end.
    Out(answer > ' ' ? std::string(1, static_cast<char>(answer)) + "\r\n" : std::string("\r\n"));
    if (answer != 'y' && answer != 'Y') return kOk;
  }
  std::vector<FindData> found = Matches(pattern, 0);
  if (found.empty()) {
    Err("File not found");
    return kFailed;
  }
  std::string dir = DirectoryPart(pattern);
  bool failed = false;
  for (const FindData& f : found) {
    // A file that cannot be deleted is reported by name and the others are still tried.
    if (DeleteFile(dir + f.name) != kOk) {
      Err("Access denied - " + f.name);
      failed = true;
    }
  }
  return failed ? kFailed : kOk;
}

}  // namespace

InternalCommand FindInternalCommand(std::string_view name) {
  for (const CommandEntry& c : kCommands) {
    if (SameTextIgnoringCase(name, c.name)) return c.run;
  }
  // Null sends RunCommandLine on to search for a program file.
  return nullptr;
}

void Out(std::string_view text) {
  // The function is set only while > or >> is in effect.
  if (Shell().io.out) {
    Shell().io.out(text);
  } else {
    ConsoleWrite(text);
  }
}

void Err(std::string_view line) {
  std::string text(line);
  // The line end is added here, so callers pass the message without one. Going past io.out keeps
  // messages on the screen and out of a redirected file.
  text += "\r\n";
  ConsoleWrite(text);
}

}  // namespace pc::dos::shell

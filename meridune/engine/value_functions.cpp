#include "meridune/engine/value_functions.h"

#include <array>

#include "meridune/library/directory_pages.h"
#include "meridune/library/file_queue.h"
#include "meridune/script/conditions.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/system/text_file_examination.h"
#include "meridune/script/variables.h"
#include "meridune/system/backup_names.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/system/file_primitives.h"
#include "meridune/machine/hardware_profile.h"
#include "meridune/machine/machine_queries.h"
#include "meridune/script/checked_alloc.h"
#include "meridune/system/program_execution.h"
#include "meridune/script/script_error_numbers.h"
#include "platform/dos/dos.h"

namespace meridune {

namespace {

constexpr int kUnreadableLabelMessage = 214;

// How the piece is rebuilt around the name (and its argument, which ends at End).
enum class Layout {
  K,  // before as written, value, after from the upper-case copy
  W,  // before and after as written
  U,  // before from the upper-case copy, value; nothing follows
  B,  // before and after from the upper-case copy
};

struct Replacement {
  std::string Value;
  std::size_t End;  // in the piece, after the name and its argument
  Layout Shape;
};

// The piece, its upper-case copy and where the name found stands.
struct Found {
  const std::string& Piece;
  const std::string& Upper;
  std::size_t At;
  std::size_t NameEnd;
};

Replacement Plain(const Found& f, std::string value, Layout shape = Layout::K) { return {std::move(value), f.NameEnd, shape}; }

std::string Decimal(std::int64_t value) { return std::to_string(value); }

// Major * 100 + minor as start-up recorded it, with a point before the last two digits.
std::string DosVersionText() {
  std::string digits = Decimal(HardwareProfile.DosVersion());
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits.insert(digits.size() - 2, ".");
}

std::string EmsVersionText() {
  std::string digits = Decimal(GetEmsVersion());
  if (digits != "0") digits.insert(1, ".");
  return digits;
}

std::string CommandLineText() {
  std::string text = CommandLineSlots[0];
  for (std::size_t slot = 1; slot < CommandLineSlots.size() && !CommandLineSlots[slot].empty(); ++slot)
    text += " " + CommandLineSlots[slot];
  return text;
}

std::string CurrentDirectoryText() {
  std::string directory;
  pc::dos::GetCurrentDirectory(0, directory);
  std::string text = std::string(1, GetCurrentDriveLetter()) + ":\\" + directory + "\\";
  CollapseBackslashes(text);
  return text;
}

// The drive letter after the name (white space first): its number, A = 1; p moves past it.
std::uint8_t DriveArgument(const Found& f, std::size_t& p) {
  p = SkipBlanks(f.Piece, f.NameEnd);
  if (p >= f.Piece.size() || !IsAsciiLetter(f.Piece[p])) Fail(NoDriveLetterError);
  return static_cast<std::uint8_t>(AsciiUpper(f.Piece[p++]) - 64);
}

Replacement DriveSpace(const Found& f, std::int32_t (*space)(std::uint8_t)) {
  std::size_t end = 0;
  const std::uint8_t drive = DriveArgument(f, end);
  return {Decimal(space(drive)), end, Layout::K};
}

// Each point is dropped; the character after a dropped point is kept as it is, so of two points
// in a row the second stays.
Replacement VolumeLabelOf(const Found& f) {
  std::size_t end = 0;
  const std::uint8_t drive = DriveArgument(f, end);
  std::string label(1, static_cast<char>('@' + drive));
  if (GetVolumeLabel(label) != 0) {
    AskContinueAfterWarning(MessageText(kUnreadableLabelMessage, {std::string(1, static_cast<char>('@' + drive))}),
                            ScriptPosition.CurrentLine + 1);
    return {"", end, Layout::K};
  }
  for (std::size_t i = 0; i < label.size(); ++i)
    if (label[i] == '.') label.erase(i, 1);
  return {label, end, Layout::K};
}

Replacement EnvironmentStringFor(const Found& f) {
  if (f.NameEnd >= f.Piece.size() || !IsBlank(f.Piece[f.NameEnd])) Fail(NoBlankAfterNameError);
  const std::size_t start = SkipBlanks(f.Piece, f.NameEnd);
  const std::size_t end = SkipWord(f.Piece, start);
  std::string name = AsciiUpperCased(std::string_view(f.Piece).substr(start, end - start)) + "=";
  std::string value;
  GetMasterEnvironmentValue(name, value);
  return {value, end, Layout::W};
}

// The file name is the first word of the rest with its blanks collapsed; what follows that word
// comes after the backup name.
Replacement BackupNameFor(const Found& f) {
  std::string rest = f.Upper.substr(f.NameEnd);
  CollapseBlanks(rest);
  const std::size_t word = rest.find(' ');
  std::string value = MakeBackupName(std::string_view(rest).substr(0, word));
  if (word != std::string::npos) value += rest.substr(word);
  return {value, f.Piece.size(), Layout::B};
}

// The one character after the name is passed over; the rest of the piece (possibly nothing) is
// the argument.
std::string_view RestArgument(const Found& f) {
  return std::string_view(f.Piece).substr(std::min(f.NameEnd + 1, f.Piece.size()));
}

Replacement TempDirectoryValue(const Found& f) {
  std::size_t p = SkipBlanks(f.Piece, f.NameEnd);
  const std::size_t start = p;
  while (p < f.Piece.size() && p - start < 20 && f.Piece[p] >= '0' && f.Piece[p] <= '9') ++p;
  const std::int32_t bytes = WrappedDecimal(std::string_view(f.Piece).substr(start, p - start), false);
  MakeTempDirectory(bytes);
  return {TempDirectory.Path, p, Layout::K};
}

Replacement PathLineNumber(const Found& f) {
  FindPathLineNumber();
  return Plain(f, Decimal(ExaminedTextFile.PathLineNumber));
}

std::string FormattedDate() {
  std::string text;
  FormatSystemDate(text);
  return text;
}

std::string FormattedTime() {
  std::string text;
  FormatSystemTime(text);
  return text;
}

std::string FirstLineKey(int message) {
  std::string line = MessageText(message);
  return line.substr(0, 1);
}

struct ValueFunction {
  std::string_view Name;
  std::string_view OtherName;  // searched only when Name does not occur
  Replacement (*Replace)(const Found& f);
};

// The search order: the first of these that occurs in a piece is replaced.
const std::array<ValueFunction, 32> kValueFunctions = {{
    {"BACKUPNAMEFOR", "", BackupNameFor},
    {"COMMANDLINE", "", [](const Found& f) { return Plain(f, CommandLineText()); }},
    {"COUNTRYCODE", "", [](const Found& f) { return Plain(f, Decimal(GetCountryCode())); }},
    {"DOSERRORCODE", "OSERRORCODE", [](const Found& f) { return Plain(f, Decimal(DosErrorCode)); }},
    {"DOSEXITCODE", "OSEXITCODE", [](const Found& f) { return Plain(f, Decimal(DosExitCode)); }},
    {"DOSVERSION", "", [](const Found& f) { return Plain(f, DosVersionText()); }},
    {"EMSVERSION", "", [](const Found& f) { return Plain(f, EmsVersionText()); }},
    {"ENVIRONMENTSTRINGFOR", "", EnvironmentStringFor},
    {"EXPANDEDMEMORYPAGESACTIVE", "", [](const Found& f) { return Plain(f, Decimal(GetEmsTotalPages())); }},
    {"EXTENDEDMEMORYAVAILABLE", "", [](const Found& f) { return Plain(f, Decimal(GetExtendedMemoryKb())); }},
    {"EXTENDEDMEMORYPRESENT", "", [](const Found& f) { return Plain(f, Decimal(GetCmosExtendedMemoryKb())); }},
    {"FREEENVIRONMENTBYTES", "", [](const Found& f) { return Plain(f, Decimal(GetFreeMasterEnvironmentBytes())); }},
    {"FREERUNMEMORY", "", [](const Found& f) { return Plain(f, Decimal(GetFreeRunMemory())); }},
    {"INSTALLATIONDRIVE", "",
     [](const Found& f) {
       const char drive = RunSettings.InstallationDrive;
       return Plain(f, drive ? std::string(1, drive) : std::string());
     }},
    {"FREESPACEONDRIVE", "", [](const Found& f) { return DriveSpace(f, GetDriveFreeSpace); }},
    {"MAINMEMORY", "", [](const Found& f) { return Plain(f, Decimal(GetBaseMemoryKb())); }},
    {"NOCHARACTER", "", [](const Found& f) { return Plain(f, FirstLineKey(4)); }},
    {"OSVERSION", "", [](const Found& f) { return Plain(f, DosVersionText()); }},
    {"PATHLINENUMBER", "", PathLineNumber},
    {"QUESIZE", "",
     [](const Found& f) { return Plain(f, Decimal(QueueRequiredSpace()), Layout::W); }},
    {"SCRIPTERRORCODE", "",
     [](const Found& f) { return Plain(f, Decimal(static_cast<std::int16_t>(ScriptErrorCode))); }},
    {"SIZEOFFILE", "",
     [](const Found& f) { return Replacement{Decimal(GetFileSize(RestArgument(f))), f.Piece.size(), Layout::U}; }},
    {"SIZEOFGROUP", "",
     [](const Found& f) {
       return Replacement{Decimal(EvaluateSizeOfGroup(RestArgument(f))), f.Piece.size(), Layout::U};
     }},
    {"SYSTEMDATE", "", [](const Found& f) { return Plain(f, FormattedDate(), Layout::W); }},
    {"SYSTEMTIME", "", [](const Found& f) { return Plain(f, FormattedTime(), Layout::W); }},
    {"TEMPDIRECTORY", "", TempDirectoryValue},
    {"TEXTLINECOUNT", "", [](const Found& f) { return Plain(f, Decimal(ExaminedTextFile.LineCount)); }},
    {"TOTALSPACEONDRIVE", "", [](const Found& f) { return DriveSpace(f, GetDriveTotalSpace); }},
    {"VOLUMELABELOF", "", VolumeLabelOf},
    {"CURRENTDIRECTORY", "", [](const Found& f) { return Plain(f, CurrentDirectoryText()); }},
    {"XMSMEMORYAVAILABLE", "", [](const Found& f) { return Plain(f, Decimal(GetXmsFreeKb())); }},
    {"YESCHARACTER", "", [](const Found& f) { return Plain(f, FirstLineKey(2)); }},
}};

std::string Rebuilt(const Found& f, const Replacement& r) {
  const std::string& before = r.Shape == Layout::K || r.Shape == Layout::W ? f.Piece : f.Upper;
  std::string text = before.substr(0, f.At) + r.Value;
  const std::size_t end = std::min(r.End, f.Piece.size());
  switch (r.Shape) {
    case Layout::K: text += f.Upper.substr(end); break;
    case Layout::W: text += f.Piece.substr(end); break;
    case Layout::U: break;
    case Layout::B: text += f.Upper.substr(end); break;
  }
  return text;
}

// A service that expands its argument once more (SIZEOFGROUP's group list) may meet a value
// function there, even its own name: that nesting is bounded, like the expansion's own passes.
constexpr int kMostNestedValueFunctions = 8;
int NestedValueFunctions = 0;

class NestingGuard {
 public:
  NestingGuard() {
    if (++NestedValueFunctions > kMostNestedValueFunctions) {
      NestedValueFunctions = 0;
      Fail(TextTooLongError);
    }
  }
  ~NestingGuard() {
    if (NestedValueFunctions > 0) --NestedValueFunctions;
  }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

}  // namespace

bool ReplaceFirstValueFunction(std::string& piece) {
  NestingGuard nesting;
  const std::string upper = AsciiUpperCased(piece);
  for (const ValueFunction& function : kValueFunctions) {
    std::string_view name = function.Name;
    std::size_t at = upper.find(name);
    if (at == std::string::npos && !function.OtherName.empty()) {
      name = function.OtherName;
      at = upper.find(name);
    }
    if (at == std::string::npos) continue;
    const Found found{piece, upper, at, at + name.size()};
    piece = Rebuilt(found, function.Replace(found));
    return true;
  }
  return false;
}

std::vector<std::string_view> ValueFunctionNames() {
  std::vector<std::string_view> names;
  for (const ValueFunction& function : kValueFunctions) {
    names.push_back(function.Name);
    if (!function.OtherName.empty()) names.push_back(function.OtherName);
  }
  return names;
}

}  // namespace meridune

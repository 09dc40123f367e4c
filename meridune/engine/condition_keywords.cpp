// The bare condition keywords, tried in a fixed order; the first whose test succeeds makes the
// condition true.
#include "meridune/engine/condition_keywords.h"

#include <array>
#include <string>
#include <string_view>

#include "meridune/library/library_run.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/text_expansion.h"
#include "meridune/screen/critical_error.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/machine/hardware_profile.h"
#include "meridune/machine/machine_queries.h"
#include "meridune/script/script_error_numbers.h"
#include "platform/dos/dos.h"

namespace meridune {

// The FILEISINLIBRARY entry calls through this pointer on each test, so a replacement takes effect
// at once. ResetEngineState leaves it as it is.
bool (*FileIsInLibraryOf)(std::string_view pattern) = FileIsInLibrary;

namespace {


// The statement's text from the word after the keyword on, expanded; error when it is absent.
std::string Operand(int missingError) {
  // Word 0 is the keyword itself, so the operand starts at word 1. Fail does not come back, and
  // each caller passes its own error number so that the report names the right keyword.
  if (!HasArgument(1)) Fail(missingError);
  std::string operand(ArgumentRest(1));
  ExpandText(operand);
  return operand;
}

// The drive the operand begins with, in either case; a text that names no drive is the
// keyword's error, like a missing one.
DriveMapEntry& DriveOperand(int error, std::string& operand) {
  // Hands back the map entry and, through operand, the whole expanded text with its drive letter
  // in upper case. The text can still be empty after expansion, so that is checked before
  // operand[0] is read.
  operand = Operand(error);
  DriveMapEntry* entry = operand.empty() ? nullptr : DriveMapEntryOf(operand[0]);
  if (!entry) Fail(error);
  operand[0] = AsciiUpper(operand[0]);
  return *entry;
}

// The entry is looked up only to refuse a text without a drive. The test then gets the whole
// operand, not just its letter.
bool DriveTest(int error, int (*test)(std::string_view)) {
  std::string operand;
  DriveOperand(error, operand);
  return test(operand) != 0;
}

// Judges readiness by whether a directory search raises a critical error, not by what the search
// finds, so a readable disk with no files is still ready.
bool DriveIsReady() {
  std::string operand = Operand(DriveIsReadyDriveError);
  // Only a lone letter is accepted: "A" or "A " passes, while "A:" is the keyword's error.
  const bool alone = operand.size() == 1 || (operand.size() > 1 && IsBlank(operand[1]));
  const DriveMapEntry* entry = operand.empty() ? nullptr : DriveMapEntryOf(operand[0]);
  if (!alone || !entry || entry->DriveClass == kDriveAbsent) Fail(DriveIsReadyDriveError);
  // StartEngine installs the critical error handler under the same limit, DosMajor below 10. The
  // popup is off during the probe so that an unready drive gives a false condition instead of a
  // box for the user.
  const bool popupSwitched = HardwareProfile.DosMajor < 10;
  if (popupSwitched) SetCriticalErrorPopup(0);
  // Cleared before the search so that an older error does not count, and again after it so that
  // this probe's error does not show up in a later check. An operand of "a" searches "A:\*.*".
  CriticalErrorState.CriticalErrorOccurred = 0;
  std::string pattern = std::string(1, AsciiUpper(operand[0])) + ":\\*.*";
  pc::dos::FindData found;
  pc::dos::FindFirst(pattern, pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrSystem |
                                  pc::dos::kAttrDirectory | pc::dos::kAttrArchive, found);
  if (popupSwitched) SetCriticalErrorPopup(1);
  const bool ready = CriticalErrorState.CriticalErrorOccurred == 0;
  CriticalErrorState.CriticalErrorOccurred = 0;
  return ready;
}

// Expects the words "= STATUS" after the keyword. The position of the name in kStatuses is the
// number compared with CompletionStatus, so the order of that array must not change: FINISHED
// holds when the value is 2.
bool CompletionStatusIs() {
  if (!HasArgument(1) || !HasArgument(2)) Fail(CompletionStatusWordError);
  if (ArgumentRest(1).find('=') == std::string_view::npos) Fail(CompletionStatusEqualsError);
  std::string status(ArgumentWord(2));
  ExpandText(status);
  static constexpr std::array<std::string_view, 3> kStatuses = {"DONTCARE", "UNFINISHED", "FINISHED"};
  for (std::size_t i = 0; i < kStatuses.size(); ++i)
    if (EqualsNoCase(status, kStatuses[i])) return CompletionStatus == i;
  Fail(CompletionStatusWordError);
}

// Parses "X = CLASS" by hand and compares the drive's total space with the range of the named
// class. The class name is the rest of the operand, so further text after it makes it match no
// class.
bool MediaClassIs() {
  if (!HasArgument(1) || !HasArgument(2) || !HasArgument(3)) Fail(MediaClassOfWordsError);
  std::string operand = Operand(MediaClassOfWordsError);
  std::size_t p = SkipBlanks(operand, 0);
  const int drive = p < operand.size() ? DriveIndexOf(operand[p]) : -1;
  if (drive < 0) Fail(MediaClassOfWordsError);
  p = SkipBlanks(operand, SkipWord(operand, p));
  if (p >= operand.size() || operand[p] != '=') Fail(MediaClassOfWordsError);
  p = SkipBlanks(operand, SkipWord(operand, p));
  std::string_view name = std::string_view(operand).substr(p);
  // DriveIndexOf counts from 0 and GetDriveTotalSpace from 1, so drive A is passed as 1.
  const std::int64_t total = GetDriveTotalSpace(static_cast<std::uint8_t>(drive + 1));
  // The bounds are exclusive and neighbouring ranges overlap, so one size can satisfy two names. A
  // total of 1213952 is too large for FLOPPY720 and passes FLOPPY120, while 1457664 passes
  // FLOPPY144 alone. A total of 0 satisfies none of the sized classes.
  if (EqualsNoCase(name, "FLOPPY360")) return total > 0 && total < 730112;
  if (EqualsNoCase(name, "FLOPPY720")) return total > 362496 && total < 1213952;
  if (EqualsNoCase(name, "FLOPPY120")) return total > 730122 && total < 1457664;
  if (EqualsNoCase(name, "FLOPPY144")) return total == 1457664;
  if (EqualsNoCase(name, "FIXED")) return total > 1457664;
  return EqualsNoCase(name, "UNKNOWN");
}

// A directory that exists passes at once; CanCreateDirectory is asked only about one that does
// not.
bool DirectoryAllowable() {
  std::string path = Operand(142);
  CollapseBackslashes(path);
  return IsExistingDirectory(path) || CanCreateDirectory(path);
}

// The path goes through ExpandText twice, once in Operand and once here, where DIRECTORYEXISTS
// expands its operand once.
bool FileExists() {
  std::string path = Operand(61);
  ExpandText(path);
  CollapseBackslashes(path);
  return CheckFileExists(path) != 0;
}

// Reading the flag clears it, so a second ESCAPED test is false until something sets the flag
// again.
bool Escaped() {
  const bool escaped = RunSettings.Escaped != 0;
  RunSettings.Escaped = 0;
  return escaped;
}

bool InProgress(std::uint16_t bit) { return (CommandInProgressFlags & bit) != 0; }
bool Modified(std::uint8_t bit) { return (SystemFileEditState.ModifiedFiles & bit) != 0; }

// Name must be in upper case, because EvaluateConditionKeyword compares it exactly with
// upper-cased text. Test takes no parameters and fetches any operand from the current statement.
struct ConditionKeyword {
  std::string_view Name;
  bool (*Test)();
};

// The tests call this when they run, so they see what detection stored after the constant table
// was built.
const HardwareProfileRecord& P() { return HardwareProfile; }

// In the order they are tried: HGC before HGCPLUS, so HGCPLUS also holds on a plain HGC.
constexpr std::array<ConditionKeyword, 57> kConditionKeywords = {{
    {"808X", [] { return P().CpuIs8086 != 0; }},
    {"8018X", [] { return P().CpuIs80186 != 0; }},
    {"80286", [] { return P().CpuIs80286 != 0; }},
    {"80386", [] { return P().CpuIs80386 != 0; }},
    {"80486", [] { return P().CpuIs80486 != 0; }},
    {"CGA", [] { return P().IsCga != 0; }},
    {"COPYFILESINPROGRESS", [] { return InProgress(CopyFilesInProgress); }},
    {"GETQUEDFILESINPROGRESS", [] { return InProgress(GetQuedFilesInProgress); }},
    {"DETERMINEINSTALLATIONDRIVEINPROGRESS", [] { return InProgress(DetermineInstallationDriveInProgress); }},
    {"DETERMINEINSTALLATIONDIRECTORYINPROGRESS", [] { return InProgress(DetermineInstallationDirectoryInProgress); }},
    {"MODIFYTEXTFILEINPROGRESS", [] { return InProgress(ModifyTextFileInProgress); }},
    {"MODIFYAUTOEXECBATINPROGRESS", [] { return InProgress(ModifyAutoexecBatInProgress); }},
    {"MODIFYCONFIGSYSINPROGRESS", [] { return InProgress(ModifyConfigSysInProgress); }},
    {"MODIFYSTARTUPCMDINPROGRESS", [] { return InProgress(ModifyStartupCmdInProgress); }},
    {"ANSILOADED", [] { return P().AnsiLoaded != 0; }},
    {"AUTOEXECBATMODIFIED", [] { return Modified(AutoexecBatModified); }},
    {"BOOTFILESMODIFIED", [] { return SystemFileEditState.ModifiedFiles != 0; }},
    {"CONFIGSYSMODIFIED", [] { return Modified(ConfigSysModified); }},
    {"TEXTFILEMODIFIED", [] { return SystemFileEditState.TextFileModified != 0; }},
    {"WININIMODIFIED", [] { return Modified(WinIniModified); }},
    {"APPENDLOADED", [] { return IsAppendLoaded() != 0; }},
    {"ASSIGNLOADED", [] { return IsAssignLoaded() != 0; }},
    {"SHARELOADED", [] { return IsShareLoaded() != 0; }},
    {"COMPLETIONSTATUS", CompletionStatusIs},
    {"DIRECTORYALLOWABLE", DirectoryAllowable},
    {"DIRECTORYEXISTS", [] { return IsExistingDirectory(Operand(145)) != 0; }},
    {"DIRECTORYISEMPTY", [] { return IsDirectoryEmpty(Operand(148)) != 0; }},
    {"DRIVEISBERNOULLI", [] { return DriveTest(143, IsBernoulliDrive); }},
    {"DRIVEISCDROM", [] { return DriveTest(116, IsCdromDrive); }},
    {"DRIVEISPRESENT",
     [] {
       // A letter that is in the map but marked absent gives false; a text that names no drive at
       // all is error 151.
       std::string operand;
       return DriveOperand(151, operand).DriveClass != kDriveAbsent;
     }},
    {"DRIVEISRAM", [] { return DriveTest(152, IsRamDrive); }},
    {"DRIVEISREADY", DriveIsReady},
    {"DRIVEISREMOTE",
     [] {
       std::string operand;
       return DriveOperand(153, operand).DriveClass == kDriveRemote;
     }},
    {"DRIVEISREMOVEABLE",
     [] {
       std::string operand;
       return DriveOperand(154, operand).DriveMedia == kMediaRemovable;
     }},
    {"EGA", [] { return P().IsEga != 0; }},
    {"ESCAPED", Escaped},
    {"ENHANCEDKEYBOARD", [] { return P().EnhancedKeyboard != 0; }},
    {"FILEEXISTS", FileExists},
    {"FILEISINLIBRARY", [] { return FileIsInLibraryOf(Operand(64)); }},
    {"HGC", [] { return P().IsHgc != 0; }},
    {"HGCPLUS", [] { return P().IsHgcPlus != 0; }},
    {"HERCULESINCOLOR", [] { return P().IsHerculesInColor != 0; }},
    {"MATHCOPROCESSORPRESENT", [] { return P().HasCoprocessor != 0; }},
    {"MCGA", [] { return P().IsMcga != 0; }},
    {"MDA", [] { return P().IsMda != 0; }},
    {"MEDIACLASSOF", MediaClassIs},
    {"MEDIACOUNT", []() -> bool { Fail(NotSupportedError); }},
    {"MEDIAISEMPTY", []() -> bool { Fail(NotSupportedError); }},
    {"MEDIAISFORMATTED", []() -> bool { Fail(NotSupportedError); }},
    {"MEDIAISWRITEPROTECTED", []() -> bool { Fail(NotSupportedError); }},
    {"MICROCHANNEL", [] { return IsMicroChannel() != 0; }},
    {"NETWORK", [] { return IsNetworkPresent() != 0; }},
    {"NOVELLLOADED", [] { return IsNovellLoaded() != 0; }},
    {"OS2", [] { return IsDosPlatform() == 0; }},
    {"PGA", [] { return P().IsPga != 0; }},
    {"VGA", [] { return P().IsVga != 0; }},
    {"WINDOWS", [] { return false; }},
}};

}  // namespace

// Compares names only and runs no test, so asking does not clear the Escaped flag or demand an
// operand. The end of the word is not checked: any text that begins with "VGA" counts.
bool IsConditionKeyword(std::string_view text) {
  for (const ConditionKeyword& keyword : kConditionKeywords)
    if (StartsWithNoCase(text, keyword.Name)) return true;
  return false;
}

// The views point at the table's string literals and stay valid for the whole program.
std::vector<std::string_view> ConditionKeywordNames() {
  std::vector<std::string_view> names;
  for (const ConditionKeyword& keyword : kConditionKeywords) names.push_back(keyword.Name);
  return names;
}

// Works on its own copy, since it changes the text to upper case. A matching name whose test is
// false does not end the search: where only IsHgcPlus is set, "HGCPLUS" first meets HGC, fails
// there and goes on to succeed at HGCPLUS. Text that begins with no keyword is false.
bool EvaluateConditionKeyword(std::string text) {
  UpperCaseString(text);
  for (const ConditionKeyword& keyword : kConditionKeywords)
    if (text.starts_with(keyword.Name) && keyword.Test()) return true;
  return false;
}

}  // namespace meridune

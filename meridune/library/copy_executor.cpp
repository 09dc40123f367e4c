/*
 * Installs the queued members of the open library one by one. RunQueuedFiles opens the display,
 * log and buffers and passes each marked member to InstallMember, which finds its directory, asks
 * about an existing target and has the data expanded into a partial file that takes the target's
 * name only after its checks. ExecutorState carries the current member, its target path and the
 * last resolved directory between these steps, so MemberIndex must be set before
 * ShouldReplaceTarget runs. FinishQueueRun then empties the queue and releases the library handle
 * and the copy buffers.
 */
#include "meridune/library/copy_executor.h"

#include <optional>

#include "meridune/library/copy_commands.h"
#include "meridune/library/copy_progress.h"
#include "meridune/library/file_queue.h"
#include "meridune/machine/file_stamps.h"
#include "meridune/library/install_log.h"
#include "meridune/library/library_format.h"
#include "meridune/library/library_state.h"
#include "meridune/library/member_copy.h"
#include "meridune/library/member_entries.h"
#include "meridune/library/partial_target.h"
#include "meridune/library/volumes.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/screen/critical_error.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/system/drive_choice.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/system/file_primitives.h"
#include "meridune/system/file_switches.h"
#include "meridune/library/installation_commands.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

// LastDestination and DestinationDirectory belong together: the directory is valid only for that
// destination number.
ExecutorStateRecord ExecutorState;

namespace {

using namespace pvl;

// Applies to the expanded To text alone, before the installation directory is put in front of it.
constexpr std::size_t kToDirectoryLimit = 66;

void Warn(const std::string& text) { AskContinueAfterWarning(text, ScriptPosition.CurrentLine + 1); }

// The error line, then the warning with the same text.
void ReportMemberError(const std::string& text) {
  WriteLogErrorLine(text);
  Warn(text);
}

// With several method bits set the first test wins: stored, then 11, then 10. kNone makes
// InstallMember report the member and leave it out.
MemberMethod MethodOf(std::uint8_t bits) {
  if (bits & MethodStored) return MemberMethod::kStored;
  if (bits & Method11) return MemberMethod::kMethod11;
  if (bits & Method10) return MemberMethod::kMethod10;
  return MemberMethod::kNone;
}

// The installation drive and directory, chosen when the script left them undefined: the drive,
// then the library's default directory on it, which the user may change.
void ChooseInstallationPlace() {
  {
    // The inner block ends the drive step's guard before the directory step sets its own.
    CommandInProgress drive(DetermineInstallationDriveInProgress);
    if (LibraryState.Header.DriveRequirement == DriveMustBeFixed) DriveChoiceOptions |= kRequireFixed;
    ChooseInstallationDrive(QueueRequiredSpace(), -1, 3);
  }
  // Proposed only now because the default directory lies on the drive just chosen.
  SystemValues.InstallationDirectory = DefaultProposal();
  DriveChoiceOptions |= kNoRightsCheck;
  CommandInProgress directory(DetermineInstallationDirectoryInProgress);
  ChooseInstallationDirectory(SystemValues.InstallationDirectory, QueueRequiredSpace(), -1, 8);
}

// The member's destination directory, or none when its destination names nothing.
std::optional<std::string> ResolveDestination(std::uint16_t destination) {
  const LibraryStateRecord& lib = LibraryState;
  std::string directory;
  // The number has three ranges: 0 is the installation directory, 1 to DestinationCount picks from
  // the library's own table, and ToDestinationBase plus a slot picks a queued To text. So 3 reads
  // Destinations[2], while ToDestinationBase + 3 reads ToTexts[3]; slot 0 is not used.
  if (destination >= ToDestinationBase) {
    const std::uint16_t slot = destination - ToDestinationBase;
    if (slot < 1 || slot > ToSlotCount || !QueueState.ToTexts[slot]) return std::nullopt;
    std::string text = *QueueState.ToTexts[slot];
    CollapseBlanks(text);
    // Only the first word counts. Without a blank, find gives npos and substr keeps the whole
    // text.
    text = text.substr(0, text.find(' '));
    ExpandText(text);
    if (text.size() > kToDirectoryLimit) {
      Warn(MessageText(52));
      ExitScript(false);
    }
    if (text.size() >= 3 && text[1] == ':' && text[2] == '\\') {
      directory = text;
    } else {
      // A drive of 0 means that no place has been chosen yet; a To text with its own drive and
      // root never gets here and so never asks.
      if (RunSettings.InstallationDrive == 0) ChooseInstallationPlace();
      directory = SystemValues.InstallationDirectory + "\\" + text;
      CollapseBackslashes(directory);
    }
  } else if (destination == 0) {
    directory = SystemValues.InstallationDirectory;
  } else {
    if (destination > lib.DestinationCount) return std::nullopt;
    const std::string& stored = lib.Destinations[destination - 1u];
    // The expanded copy only decides which form the path has; without a drive in it, the path is
    // built from the stored text and expanded as a whole. With drive C and directory C:\APP,
    // \TOOLS becomes C:\TOOLS and TOOLS becomes C:\APP\TOOLS.
    std::string expanded = stored;
    ExpandText(expanded);
    if (expanded.size() >= 2 && expanded[1] == ':') {
      directory = expanded;
    } else {
      if (!expanded.empty() && expanded[0] == '\\')
        directory = RunSettings.InstallationDrive ? std::string(1, RunSettings.InstallationDrive) + ":" + stored : stored;
      else
        directory = SystemValues.InstallationDirectory + "\\" + stored;
      ExpandText(directory);
      CollapseBackslashes(directory);
    }
  }
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  ExpandText(directory);
  MakeDirectoryPath(directory);
  return directory;
}

// A member that cannot be installed as the directory describes it.
std::optional<std::string> RefusalOf(std::uint32_t i) {
  const LibraryStateRecord& lib = LibraryState;
  const std::string name = MemberNameOf(GetMemberFieldPointer(i, FieldName));
  // The original destination is tested, since the member's current field may hold a To slot, which
  // this range check would refuse. Destination 0 is accepted; volumes count from 1.
  const std::uint16_t original = lib.OriginalDestinations[i];
  const std::uint8_t volume = GetMemberByte(i, FieldStartVolume);
  if (!IsPlainMemberName(GetMemberFieldPointer(i, FieldName)) || original >= ToDestinationBase ||
      original > lib.DestinationCount || volume < 1 || volume > lib.VolumeCount)
    return MessageText(114, {name});
  return std::nullopt;
}

// Where and how a member is copied, as InstallMember found it.
struct MemberSource {
  MemberMethod Method = MemberMethod::kNone;
  bool Positioned = false;  // the library stands at the member's data
  std::int32_t FreeBytes = 0;
  char Drive = 0;  // the target's drive letter
};

// The new file gets the member's date and is closed. Bytes the PC held back reach the disk at the
// latest then, so a failure there is a failed write, as one during the copy is.
bool CloseExpandedTarget(std::uint32_t i, const MemberSource& source, PartialTargetRecord& partial) {
  // Dating works through the handle, so it has to come before the close.
  SetFileDateTime(partial.Handle, GetMemberWord(i, FieldDate), GetMemberWord(i, FieldTime));
  if (ClosePartialTarget(partial) == pc::dos::kOk) return true;
  WarnFailedWrite(source.Drive);
  return false;
}

// The member expanded into its temporary file, checked by size and CRC, dated, logged and put in
// its target's place.
void ExpandIntoPartialTarget(std::uint32_t i, const MemberSource& source, PartialTargetRecord& partial) {
  ExecutorStateRecord& ex = ExecutorState;
  WriteLogLine(ex.TargetPath);
  ShowTargetPath(ex.TargetPath);

  const std::uint8_t methodBits = GetMemberByte(i, FieldMethod);
  const std::uint32_t storedSize = GetMemberLong(i, FieldStoredSize);
  const std::uint32_t expandedSize = GetMemberLong(i, FieldExpandedSize);
  // A failed seek in InstallMember shows up only here, as a read failure, so it is reported and
  // counted like other failed copies.
  const int result = source.Positioned
                         ? CopyMember(partial.Handle, storedSize, source.Method, source.FreeBytes, source.Drive)
                         : CopyReadFailed;
  // After a user abort the file is neither dated nor closed here; the else branch below discards
  // it.
  const bool copied = result == 0 && (MemberCopy.UserAborted || CloseExpandedTarget(i, source, partial));
  // A member the user stopped is not installed, whatever the copy returned, so it stays counted.
  if (copied && !MemberCopy.UserAborted) {
    --QueueState.QueuedCount;
    SystemValues.QueuedTotalSize -= static_cast<std::int64_t>(RoundedSize(i));
  } else {
    DiscardPartialTarget(partial, ex.TargetPath);
  }
  // Leaves before the progress count and the log's date line. The loop in RunQueuedFiles sees the
  // same flag and starts no further member.
  if (MemberCopy.UserAborted) {
    WriteLogErrorLine("User Aborted");
    DiscardPartialTarget(partial, ex.TargetPath);
    return;
  }
  if (!copied) {
    ReportMemberError(MessageText(114, {ex.TargetPath}));
  } else {
    // A member that gives other bytes than the directory says is damaged, CRC or not; only an
    // entry that stores nothing and promises nothing is an empty file without a question.
    const bool crcWrong = (methodBits & CrcValid) && GetMemberWord(i, FieldCrc) != MemberCopy.RunningCrc;
    // The size is compared even when the entry carries no valid CRC. An entry with both sizes 0
    // and a wrong CRC gets the log line but no question.
    if (crcWrong || MemberCopy.BytesWritten != expandedSize) {
      WriteLogErrorLine("CRC Error");
      if (storedSize != 0 || expandedSize != 0) {
        std::vector<std::string> lines = MessageTextLines(128);
        for (const std::string& line : MessageTextLines(115, {ex.TargetPath})) lines.push_back(line);
        PopupInAttentionColours attention;
        // Yes keeps the file in spite of the mismatch and the steps below go on; no ends the run,
        // and InstallMember's handler discards the partial file.
        if (!AskYesNo(-1, -1, "NONE", lines)) ExitScript(false);
      }
    }
  }
  // A failed copy counts as done too, so the gauge moves on past it.
  ++ex.DoneCount;
  DrawQueueProgress(ex.DoneCount, ex.TotalQueued);
  if (!copied) return;
  WriteLogLine(LogDateLine(GetMemberWord(i, FieldDate), GetMemberWord(i, FieldTime), expandedSize));
  if (!PutPartialTargetInPlace(partial, ex.TargetPath, (CopyDisplayOptions & kBackUp) != 0)) {
    ReportMemberError(MessageText(181));
    ExitScript(false);
  }
  // Attributes are set last, on the final name, once the new file stands there; a read-only bit
  // set earlier could hinder putting it in place.
  SetFileAttr(ex.TargetPath, GetMemberByte(i, FieldAttributes));
  CriticalErrorState.CriticalErrorOccurred = 0;
}

// Brings one member to the disk. An entry without its mark ends the statement through Fail, while
// a refused entry, an unknown destination or an unknown method is reported and the queue goes on
// with the next member.
void InstallMember(std::uint32_t i) {
  ExecutorStateRecord& ex = ExecutorState;
  const LibraryStateRecord& lib = LibraryState;
  if (GetMemberByte(i, FieldMark) != EntryMark) Fail(DamagedMemberError);
  if (std::optional<std::string> refusal = RefusalOf(i)) {
    ReportMemberError(*refusal);
    return;
  }
  // The volume is switched before the seek, because the handle used there must be the one for the
  // volume that holds the member's start.
  SwitchToVolume(GetMemberByte(i, FieldStartVolume));
  // Inside a container the stored offset is relative: offset 100 with a DataOffset of 5000 gives
  // 5106.
  const std::uint32_t offset = GetMemberLong(i, FieldOffset) + (ScriptSources.LibraryInContainer ? lib.DataOffset + 6 : 0);
  MemberSource source;
  source.Positioned = SeekFileTo(lib.LibraryHandle, offset);
  source.Method = MethodOf(GetMemberByte(i, FieldMethod));

  const std::uint16_t destination = GetMemberWord(i, FieldDestination);
  // Neighbouring members with the same destination share one lookup. LastDestination changes only
  // on success, so a destination that failed is tried, and reported, again for the next member.
  if (destination != ex.LastDestination) {
    std::optional<std::string> directory = ResolveDestination(destination);
    if (!directory) {
      ReportMemberError(MessageText(114, {MemberNameOf(GetMemberFieldPointer(i, FieldName))}));
      return;
    }
    ex.DestinationDirectory = *directory;
    ex.LastDestination = destination;
  }
  ex.TargetPath = ex.DestinationDirectory + "\\" + MemberNameOf(GetMemberFieldPointer(i, FieldName));
  UpperCaseString(ex.TargetPath);

  // Tested before the replace question, so that an existing file is not asked about or stripped of
  // its attributes for a member that cannot be expanded.
  if (source.Method == MemberMethod::kNone) {
    ReportMemberError(MessageText(147));
    return;
  }
  if (!ShouldReplaceTarget(ex.TargetPath, GetMemberByte(i, FieldQueueFlags))) return;

  // A target path without a drive letter lies on the current drive. The free space call numbers
  // drives from A = 1, so C gives 3.
  source.Drive = ex.TargetPath.size() >= 2 && ex.TargetPath[1] == ':' ? ex.TargetPath[0] : GetCurrentDriveLetter();
  source.FreeBytes = GetDriveFreeSpace(static_cast<std::uint8_t>(AsciiUpper(source.Drive) - 'A' + 1));
  PartialTargetRecord partial;
  // Stays outside the try block: when creation fails there is no partial file for the handler to
  // clear away.
  if (!CreatePartialTarget(ex.DestinationDirectory, ex.TargetPath, partial)) {
    ReportMemberError(MessageText(181));
    ExitScript(false);
  }
  try {
    ExpandIntoPartialTarget(i, source, partial);
  } catch (...) {
    // The run ends inside the member (Ctrl-X, a warning answered no, the keys run out). Clearing
    // away can meet a critical error whose box ends the run once more, so it is done here and not
    // in a destructor while the end unwinds.
    if (!partial.InPlace) WriteLogErrorLine("User Aborted");
    DiscardPartialTarget(partial, ex.TargetPath);
    throw;
  }
}

}  // namespace

// Gives 1 to overwrite and 0 to skip. With ReadOnlyInquiry off it agrees without a box, also when
// called for QueueInquire. AlreadyAsked keeps ShouldReplaceTarget from putting the same question
// twice for one target.
int AskReplace(const std::string& target) {
  if (!FileSwitches.ReadOnlyInquiry) {
    ExecutorState.AlreadyAsked = 1;
    return 1;
  }
  std::vector<std::string> lines = MessageTextLines(116, {target});
  for (const std::string& line : MessageTextLines(111)) lines.push_back(line);
  PopupInAttentionColours attention;
  if (AskYesNo(-1, -1, "NONE", lines)) {
    ExecutorState.AlreadyAsked = 1;
    return 1;
  }
  --QueueState.QueuedCount;
  ExecutorState.AlreadyAsked = 0;
  return 0;
}

int ShouldReplaceTarget(const std::string& target, std::uint8_t queueFlags) {
  std::uint8_t attributes = 0;
  // A negative result is taken as no existing target: nothing to ask and no attributes to clear.
  if (GetFileAttr(target, attributes) < 0) return 1;
  ExecutorState.AlreadyAsked = 0;
  if ((attributes & pc::dos::kAttrReadOnly) && !AskReplace(target)) return 0;
  if (FileSwitches.ReplacementInquiry) {
    if (queueFlags & QueueNoReplace) return 0;
    pc::dos::Handle handle = 0;
    // The open also serves as a test: a target that cannot be opened ends the run, even when no
    // date comparison is wanted.
    if (OpenLibraryFile(target, handle) != 0) {
      Warn(MessageText(164, {target}));
      ExitScript(false);
    }
    if (queueFlags & QueueIfNewer) {
      FileDateTime stamp;
      const int failed = GetFileDateTime(handle, stamp);
      pc::dos::CloseFile(handle);
      const std::uint32_t i = ExecutorState.MemberIndex;
      const std::uint16_t date = GetMemberWord(i, FieldDate), time = GetMemberWord(i, FieldTime);
      // The date decides first and the time only on equal dates. Against a file with date 100 and
      // time 50, a member with 100 and 51 is installed, one with 100 and 50 is skipped. An
      // unreadable stamp also skips.
      if (failed || !(date > stamp.Date || (date == stamp.Date && time > stamp.Time))) return 0;
    } else {
      pc::dos::CloseFile(handle);
    }
    if ((queueFlags & QueueInquire) && !ExecutorState.AlreadyAsked && !AskReplace(target)) return 0;
  }
  SetFileAttr(target, 0);
  return 1;
}

// Queue flags and To texts go together with the members' destination fields, which return to the
// library's own values; a field left on a To slot would point to a text that no longer exists.
// NextToSlot restarts at 1 because ResolveDestination refuses slot 0.
void FinishQueueRun() {
  LibraryStateRecord& lib = LibraryState;
  QueueState.AllQueued = 0;
  QueueState.NextToSlot = 1;
  for (auto& text : QueueState.ToTexts) text.reset();
  for (std::uint32_t i = 0; i < lib.MemberCount; ++i) {
    SetMemberByte(i, FieldQueueFlags, 0);
    SetMemberWord(i, FieldDestination, lib.OriginalDestinations[i]);
  }
  QueueState.QueuedCount = 0;
  // Handle 0 stands for no open library.
  if (lib.LibraryHandle != 0) pc::dos::CloseFile(lib.LibraryHandle);
  lib.LibraryHandle = 0;
  FreeCopyBuffers();
}

void RunQueuedFiles() {
  ExecutorStateRecord& ex = ExecutorState;
  if (QueueState.QueuedCount == 0) {
    CopyDisplayOptions = 0;
    return;
  }
  MemberCopy.UserAborted = 0;
  const std::string& dir = SystemValues.InstallationDirectory;
  // Asks for the place before the progress windows open, and only if a queued member goes straight
  // to the installation directory. The loop stops as soon as the directory is filled; other
  // destinations ask in ResolveDestination when they need to.
  if (!(dir.size() >= 2 && dir[1] == ':')) {
    for (std::uint32_t i = 0; i < LibraryState.MemberCount && SystemValues.InstallationDirectory.empty(); ++i)
      if (GetMemberByte(i, FieldQueueFlags) != 0 && GetMemberWord(i, FieldDestination) == 0) ChooseInstallationPlace();
  }
  OpenProgressDisplay();
  if (RunSettings.LoggingOn) OpenInstallLog();
  ex.TotalQueued = 0;
  // Each comparison adds 0 or 1: flags 1, 0 and 4 give 2. QueuedCount would not do as the gauge's
  // total, since it falls during the run.
  for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i) ex.TotalQueued += GetMemberByte(i, FieldQueueFlags) != 0;
  ex.DoneCount = 0;
  AllocateCopyBuffers();
  // Forces the first member to resolve its directory instead of reusing one from an earlier run.
  ex.LastDestination = 0xFFFF;
  for (std::uint32_t i = 0; i < LibraryState.MemberCount && !MemberCopy.UserAborted; ++i) {
    if (GetMemberByte(i, FieldQueueFlags) == 0) continue;
    ex.MemberIndex = i;
    InstallMember(i);
  }
  // Runs after an abort as well, so members not reached are dropped from the queue.
  FinishQueueRun();
  CloseInstallLog();
  CloseProgressDisplay();
  // Cleared last, because CloseProgressDisplay reads the options to know which windows to take
  // away.
  CopyDisplayOptions = 0;
}

}  // namespace meridune

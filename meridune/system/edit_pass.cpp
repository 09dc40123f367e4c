/*
 * Runs a Modify block's statements one after another against a file held in EditList. Each
 * statement is matched by its opening word to an entry of EditOperations, and the operations share
 * SystemFileEditState with the pass: FileChanged decides whether the file is saved, while
 * PathLimit and EditKind steer the work on PATH lines. The backup comes before the load, and the
 * modified mark is set last, after a successful save, because the backup notice depends on the
 * mark's earlier state.
 */
#include "meridune/system/edit_pass.h"

#include <string>
#include <vector>

#include "meridune/screen/keys.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/statement_trace.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/message_text.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/interpreter.h"
#include "meridune/system/backup_names.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/system/edit_file.h"
#include "meridune/system/edit_lines.h"
#include "meridune/system/edit_operations.h"
#include "meridune/machine/hardware_profile.h"

namespace meridune {

namespace {

constexpr std::uint16_t DosPathLimit = 122;
constexpr std::uint16_t OtherPathLimit = 1018;
constexpr int NoticeRow = 10;

// The list freed and the section forgotten on every way out of the pass.
struct PassCleanup {
  PassCleanup() = default;
  ~PassCleanup() {
    FreeEditLines();
    SystemFileEditState.SectionName.clear();
  }
  PassCleanup(const PassCleanup&) = delete;
  PassCleanup& operator=(const PassCleanup&) = delete;
};

// An example file that this block started: NoClone lets it start empty.
bool IsThisBlocksExample(std::string_view path) {
  const SystemFileEditStateRecord& s = SystemFileEditState;
  return s.ExampleChosen && !s.CloneFile && (s.EditKind & EditedSystemFiles) && path.size() >= 4 &&
         EqualsNoCase(path.substr(path.size() - 4), ".EXM");
}

void RunOperationLine(std::string_view text) {
  // The match is by prefix and ignores case, so the rest handed over starts right behind the word,
  // with any blank that follows it. No operation word begins another, so the order of the table
  // does not change which one is found.
  for (std::size_t i = 0; i < EditOperationWords.size(); ++i) {
    if (StartsWithNoCase(text, EditOperationWords[i])) {
      EditOperations[i](text.substr(EditOperationWords[i].size()));
      return;
    }
  }
  Fail(UnknownEditOperationError);
}

// The modified mark of the file being edited: its bit of ModifiedFiles, or TextFileModified.
bool ModifiedMarkSet() {
  const SystemFileEditStateRecord& s = SystemFileEditState;
  const std::uint16_t kinds = s.EditKind & EditedSystemFiles;
  return kinds ? (s.ModifiedFiles & kinds) != 0 : s.TextFileModified != 0;
}

void SetModifiedMark() {
  SystemFileEditStateRecord& s = SystemFileEditState;
  if (s.EditKind & EditedSystemFiles) {
    s.ModifiedFiles |= static_cast<std::uint8_t>(s.EditKind & EditedSystemFiles);
  } else if (s.EditKind & EditedTextFile) {
    s.TextFileModified = 1;
  }
}

void ShowBackupNotice(std::string_view path, const std::string& backup) {
  OpenMessageBox(-1, -1, MessageTextLines(96, {path, backup}), Screen.PopupAttr);
  while (GetKey(0) == 0) {
  }
  PopWindow();
}

}  // namespace

// Entry i belongs to EditOperationWords[i], so both arrays must be reordered or extended together.
std::array<EditOperation, EditOperationWords.size()> EditOperations = {
    AddOrChangeLineWith, AddPathComponent,  DeletePathComponent, InsertAtLine, DeleteLine,
    SetBuffersToAtLeast, SetFilesToAtLeast, InSection,           Replace};

void ApplyEditOperation(std::string_view path, std::uint16_t closer) {
  SystemFileEditStateRecord& s = SystemFileEditState;
  PassCleanup cleanup;
  // Set before any operation runs, since AddPathComponent compares a PATH line's size, line feed
  // included, with it: where IsDosPlatform holds, 122 characters pass and 123 bring the warning
  // line.
  s.PathLimit = IsDosPlatform() ? DosPathLimit : OtherPathLimit;
  const std::string backup = MakeBackupName(path);
  // Cleared here so that a change flagged by an earlier block cannot cause a save; when no
  // operation sets it, the file is not written.
  s.FileChanged = 0;
  if (!s.Quietly) {
    ShowOneMoment(true);
    ShowOneMoment(false);
  }
  if (s.BackupWanted) BackupEditedFile(path, backup);

  bool existed = false;
  if (IsThisBlocksExample(path)) {
    FreeEditLines();
    // A line without text is the end mark, which gives the operations a target; the first line
    // added fills it.
    AppendEditLine();
    EditList.SectionStart = EditList.Head;
  } else {
    const EditFileLoad load = LoadEditFile(path);
    if (load == EditFileLoad::Unreadable) {
      // The block's lines are skipped without being run, and the cleanup still frees the list.
      SkipToCommand(closer);
      return;
    }
    existed = load == EditFileLoad::Loaded;
  }
  std::vector<std::string> notice;
  if (!s.Quietly) {
    notice = MessageTextLines(92);
    notice.emplace_back(path);
  }

  EditList.SectionStart = EditList.Head;
  for (StatementNode* node = ScriptPosition.CurrentStatement->Next; node; node = node->Next) {
    ScriptPosition.CurrentStatement = node;
    ScriptPosition.CurrentLine = node->Line;
    if (node->CommandIndex == closer) break;
    TraceStatement(node->Text);
    if (node->Text) RunOperationLine(*node->Text);
  }

  bool saved = false;
  if (s.FileChanged) {
    if (!s.Quietly) OpenMessageBox(NoticeRow, -1, notice, Screen.PopupAttr);
    saved = SaveEditFile(path);
    if (!s.Quietly) DelayMilliseconds(2000);
    if (existed && !s.Quietly && s.BackupNoticeWanted && s.BackupWanted) {
      PopWindow();
      // The notice names the backup actually written for this file in this run.
      const auto written = s.BackupsWritten.find(AsciiUpperCased(AbsolutePath(path)));
      // The mark is read before it is set below. With ModifyInEffect set, a mark left by an
      // earlier saved change keeps the notice from showing again.
      if (!ModifiedMarkSet() && written != s.BackupsWritten.end()) ShowBackupNotice(path, written->second);
    } else if (!s.Quietly) {
      DelayMilliseconds(1000);
      PopWindow();
    }
  }
  if (s.FileChanged && saved && s.ModifyInEffect) SetModifiedMark();
}

}  // namespace meridune

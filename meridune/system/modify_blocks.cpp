/*
 * Runs the script blocks that edit the boot files and other text files, and the check for unwanted
 * device drivers. A block's options go into the shared SystemFileEditState; for a boot file
 * DecideModifyMode then settles whether the real file, an example copy or nothing is changed. The
 * path and the closing command go on to the edit pass. The mode decision can put another path into
 * the shared state, so a boot file's path must be read after it. The confirmed boot drive and a
 * menu answer stay in that state for later blocks.
 */
#include "meridune/system/modify_blocks.h"

#include <array>
#include <cstdint>

#include "meridune/screen/input_fields.h"
#include "meridune/screen/menus.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/command_table.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/script/directory_names.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/system/backup_names.h"
#include "meridune/machine/drive_map.h"
#include "meridune/system/edit_pass.h"
#include "platform/dos/dos.h"
#include "platform/dos/scoped_handle.h"

namespace meridune {

namespace {

constexpr std::size_t FileArgumentLimit = 79;
constexpr int BypassItem = 3;
constexpr int PathFieldLength = 53;
constexpr std::size_t DeviceNameLimit = 20;
constexpr std::size_t DeviceNameLength = 12;
constexpr std::size_t DeviceRows = 10;
constexpr std::size_t ConfigLineLimit = 255;
constexpr std::uint32_t ConfigSizeLimit = 65536;

int RunPlainMenu(int column, int row, std::string_view style, const std::vector<std::string>& texts, int initial) {
  std::vector<MenuChoiceItem> items;
  for (const std::string& text : texts) items.push_back({text, {}, {}});
  return RunMenu(column, row, style, items, initial);
}

struct BootFile {
  std::uint16_t Kind;
  // Points to the member of the shared state that holds this file's path, so one loop can serve
  // all the rows.
  std::string SystemFileEditStateRecord::*Path;
  // The first character is a placeholder that ResetBootFilePaths overwrites: with drive C,
  // "_:\CONFIG.SYS" becomes "C:\CONFIG.SYS".
  const char* Template;
  const char* Name;
};
const std::array<BootFile, 3> BootFiles = {{
    {PlannedAutoexecBat, &SystemFileEditStateRecord::AutoexecPath, "_:\\AUTOEXEC.BAT", "AUTOEXEC.BAT"},
    {PlannedConfigSys, &SystemFileEditStateRecord::ConfigSysPath, "_:\\CONFIG.SYS", "CONFIG.SYS"},
    {PlannedStartupCmd, &SystemFileEditStateRecord::StartupCmdPath, "_:\\STARTUP.CMD", "STARTUP.CMD"},
}};

const BootFile& BootFileOf(std::uint16_t kind) {
  for (const BootFile& file : BootFiles)
    if (file.Kind == kind) return file;
  // A kind that is not in the table falls back to the AUTOEXEC.BAT row.
  return BootFiles[0];
}

std::string& PathOf(const BootFile& file) { return SystemFileEditState.*file.Path; }

void ResetBootFilePaths(char drive) {
  for (const BootFile& file : BootFiles) {
    PathOf(file) = file.Template;
    PathOf(file)[0] = drive;
  }
}

// The kind of file the block edits, for as long as the block runs, whatever way it ends.
class EditKindScope {
 public:
  explicit EditKindScope(std::uint16_t kind) : kind_(kind) { SystemFileEditState.EditKind |= kind_; }
  // Clears only its own bit, so the other kinds set in EditKind stay. Copying is barred because a
  // copy's end would clear the bit while the block still runs.
  ~EditKindScope() { SystemFileEditState.EditKind &= static_cast<std::uint16_t>(~kind_); }
  EditKindScope(const EditKindScope&) = delete;
  EditKindScope& operator=(const EditKindScope&) = delete;

 private:
  std::uint16_t kind_;
};

std::string StatementText() {
  const StatementNode* node = ScriptPosition.CurrentStatement;
  return node && node->Text ? *node->Text : std::string();
}

bool DrivePresent(char letter) {
  const DriveMapEntry* entry = DriveMapEntryOf(letter);
  // A letter without a map entry counts as absent.
  return entry && entry->DriveClass != kDriveAbsent;
}

bool DriveRemovable(char letter) {
  const DriveMapEntry* entry = DriveMapEntryOf(letter);
  return entry && entry->DriveMedia == kMediaRemovable;
}

// Asks for one boot file's path until it is a well-formed full path; an absent drive may be kept.
void ConfirmBootFilePath(const BootFile& file) {
  std::string& path = PathOf(file);
  // Built once before the loop, so the prompt goes on naming the path first offered while the
  // field holds what was typed last.
  const std::vector<std::string> prompt = MessageTextLines(36, {path});
  while (true) {
    InputModifyFieldOf(-1, -1, "none", prompt, path, PathFieldLength, file.Kind == PlannedAutoexecBat);
    // Upper-cased before its letter is looked up, so that no typed character indexes past Z.
    path = AsciiUpperCased(path);
    // A yes goes back to the field. A no keeps the drive, but the path must still pass the form
    // test below.
    if ((path.empty() || !DrivePresent(path[0])) &&
        AskYesNo(-1, -1, "attn", MessageTextLines(13, {path.substr(0, 1)})))
      continue;
    CollapseBlanks(path);
    if (IsWellFormedPath(path)) return;
    ShowAttentionMessage(MessageText(196));
  }
}

// The real file copied to its example file (an old one deleted first), which the block then edits.
void StartExampleFile(const BootFile& file) {
  std::string& path = PathOf(file);
  const std::string example = MakeExampleName(path);
  // When the example name is the path itself, deleting the old example would delete the very file
  // to be edited, so both the deletion and the copy are left out.
  if (!IsSamePath(example, path)) {
    pc::dos::SetAttributes(example, 0);
    pc::dos::DeleteFile(example);
    BackupEditedFile(path, example);
  }
  // From here the shared state names the example, so a later PathOf leads the edit there and the
  // real file is left alone.
  path = example;
}

void RunBootFileBlock(std::uint16_t kind, std::uint16_t inProgress, std::uint16_t closer) {
  // Set before the options are parsed, because ParseModifyOptions can only clear it, on NoClone.
  SystemFileEditState.CloneFile = 1;
  CommandInProgress busy(inProgress);
  ParseModifyOptions(StatementText());
  // A bypassed block jumps to its closer before its edit kind is set, and none of its lines are
  // applied.
  if (DecideModifyMode() == ModeBypass) return SkipToCommand(closer);
  EditKindScope editing(kind);
  ApplyEditOperation(PathOf(BootFileOf(kind)), closer);
}

}  // namespace

// DecideModifyMode and the path questions call through these two pointers, so another routine with
// the same signature can answer in place of the screen.
ModifyMenuRunner RunModifyMenuOf = RunPlainMenu;
ModifyFieldInput InputModifyFieldOf = InputText;

ModifyOptionWords TakeModifyOptions(std::string& text) {
  ModifyOptionWords found;
  const struct {
    std::string_view Word;
    bool ModifyOptionWords::*Switch;
  } options[] = {
      {"Quietly", &ModifyOptionWords::Quietly},
      {"NoBackup", &ModifyOptionWords::NoBackup},
      {"NoInquiry", &ModifyOptionWords::NoInquiry},
      {"IncludeDisabled", &ModifyOptionWords::IncludeDisabled},
      {"NoClone", &ModifyOptionWords::NoClone},
  };
  // Words are taken only from the end, so the passes repeat until one removes nothing. With
  // "Quietly NoBackup" at the end, the first pass takes NoBackup, which leaves Quietly last for
  // the second pass.
  for (bool removed = true; removed;) {
    removed = false;
    for (const auto& option : options) {
      // A word of its own: "ModifyTextFile C:\TOOLS\NOBACKUP" names a file.
      if (!TakeTrailingWord(text, option.Word)) continue;
      found.*option.Switch = true;
      removed = true;
    }
  }
  return found;
}

void ParseModifyOptions(std::string text) {
  SystemFileEditStateRecord& s = SystemFileEditState;
  ExpandText(text);
  const ModifyOptionWords options = TakeModifyOptions(text);
  s.IncludeDisabled = options.IncludeDisabled ? 1 : 0;
  s.Quietly = options.Quietly ? 1 : 0;
  s.BackupWanted = options.NoBackup ? 0 : 1;
  // Unlike the three switches above, this one is not reset when the word is missing, so it carries
  // over to later blocks.
  if (options.NoInquiry) s.NoInquiry = 1;
  if (options.NoClone) s.CloneFile = 0;
  // A case selector ("=2:") before the command is no word of the statement.
  std::size_t p = 0;
  if (!text.empty() && text[0] == '=') {
    const std::size_t colon = text.find(':');
    // For "=2:ModifyTextFile A.TXT" the colon is at 2 and reading starts at 3. Without a colon
    // nothing is left, and the file argument comes out empty.
    p = colon == std::string::npos ? text.size() : colon + 1;
  }
  // Passes the command word and the blanks around it, so that p stands at the file argument or at
  // the end of the text.
  p = SkipBlanks(text, SkipWord(text, SkipBlanks(text, p)));
  s.FileArgument = text.substr(p, std::min(SkipWord(text, p) - p, FileArgumentLimit));
  CollapseBackslashes(s.FileArgument);
}

int DecideModifyMode() {
  SystemFileEditStateRecord& s = SystemFileEditState;
  // NoInquiry outranks both an earlier answer and the script's mode: the real files on the boot
  // drive are edited, and neither drive nor paths are confirmed.
  if (s.NoInquiry) {
    s.ModifyInEffect = 1;
    s.ModeDecided = 1;
    ResetBootFilePaths(SystemValues.BootDrive);
    return ModeModify;
  }
  // An earlier answer is reused together with the paths as they stand, so neither confirmation nor
  // example copying is repeated.
  if (s.ModeDecided) return s.ChosenMode;
  // A boot file without a planned edit is shown as a blank in the question.
  auto planned = [&](const BootFile& file) { return s.PlannedBootFiles & file.Kind ? file.Name : " "; };
  const std::vector<std::string> question =
      MessageTextLines(101, {planned(BootFiles[0]), planned(BootFiles[1]), planned(BootFiles[2])});
  if (s.ModifyMode == ModeUndecided) {
    OpenMessageBox(2, -1, question, Screen.PopupAttr);
    const int item = RunModifyMenuOf(-1, 19, "NONE", MessageTextLines(211), 1);
    PopWindow();
    // Esc leaves the menu without an answer: this block changes nothing, and the question comes
    // again at the next one.
    if (item < 1 || item > BypassItem) return ModeBypass;
    // Menu items count from 1 and the stored mode is one less, so the order of the menu texts must
    // match the mode values.
    s.ChosenMode = static_cast<std::uint8_t>(item - 1);
    s.ModeDecided = 1;
  } else {
    s.ChosenMode = s.ModifyMode;
  }
  if (s.ChosenMode == ModeExample) s.ExampleChosen = 1;
  if (s.ChosenMode != ModeBypass) ConfirmBootFilePaths(s.ChosenMode);
  s.ModifyInEffect = s.ChosenMode == ModeModify;
  return s.ChosenMode;
}

void ConfirmBootDrive() {
  SystemFileEditStateRecord& s = SystemFileEditState;
  if (!s.BootDriveToConfirm) return;
  std::string letter(1, SystemValues.BootDrive);
  bool ask = s.SysFileConfirmation != 0;
  // Without a usable boot drive the field offers C, or a blank when C is absent, and the question
  // is asked even if confirmation is off.
  if (!IsAsciiLetter(letter[0])) {
    letter = DrivePresent('C') ? "C" : " ";
    ask = true;
  }
  if (ask) InputModifyFieldOf(-1, -1, "none", MessageTextLines(38), letter, 1, true);
  // Cleared once the drive is settled, so later calls return at the top and keep the confirmed
  // letter.
  s.BootDriveToConfirm = 0;
  // An emptied field gives a blank as the drive letter.
  s.ConfirmedBootDrive = AsciiUpper(letter.empty() ? ' ' : letter[0]);
  if (DriveRemovable(s.ConfirmedBootDrive))
    ShowMessageAndWait(-1, -1, "none", MessageTextLines(100, {std::string(1, s.ConfirmedBootDrive)}));
}

void ConfirmBootFilePaths(int mode) {
  SystemFileEditStateRecord& s = SystemFileEditState;
  // The drive comes first because the paths are rebuilt from it; the rebuild also drops paths
  // typed or switched to examples earlier.
  ConfirmBootDrive();
  ResetBootFilePaths(s.ConfirmedBootDrive);
  // Example mode skips the path questions when the script set that mode or confirmation is off.
  // Otherwise, with confirmation off the rebuilt paths simply stand; with it on, each planned file
  // is asked for, and a chosen example mode then copies the files.
  const bool examplesAtOnce = s.ModifyMode == ModeExample || (!s.SysFileConfirmation && mode == ModeExample);
  if (!examplesAtOnce) {
    if (!s.SysFileConfirmation) return;
    for (const BootFile& file : BootFiles)
      if (s.PlannedBootFiles & file.Kind) ConfirmBootFilePath(file);
    if (mode != ModeExample) return;
  }
  for (const BootFile& file : BootFiles)
    if (s.PlannedBootFiles & file.Kind) StartExampleFile(file);
}

// Works on a copy, so the caller's line keeps its form. "device  = x.sys" counts, while
// "DEVICEHIGH=" does not.
bool IsDeviceLine(std::string line) {
  CollapseBlanks(line);
  line = AsciiUpperCased(line);
  return line.starts_with("DEVICE=") || line.starts_with("DEVICE =");
}

void HandleModifyAutoexecBat() {
  RunBootFileBlock(PlannedAutoexecBat, ModifyAutoexecBatInProgress, IndexOf("EndModifyAutoexecBat"));
}
void HandleModifyConfigSys() {
  RunBootFileBlock(PlannedConfigSys, ModifyConfigSysInProgress, IndexOf("EndModifyConfigSys"));
}
void HandleModifyStartupCmd() {
  RunBootFileBlock(PlannedStartupCmd, ModifyStartupCmdInProgress, IndexOf("EndModifyStartupCmd"));
}

void HandleModifyTextFile() {
  SystemFileEditStateRecord& s = SystemFileEditState;
  constexpr std::uint16_t closer = IndexOf("EndModifyTextFile");
  s.CloneFile = 1;
  CommandInProgress busy(ModifyTextFileInProgress);
  ParseModifyOptions(StatementText());
  std::string file = s.FileArgument;
  ExpandText(file);
  UpperCaseString(file);
  CollapseBackslashes(file);
  s.FileArgument = file;
  for (const BootFile& boot : BootFiles) {
    // The name is looked for anywhere in the argument, and the first row that fits decides.
    if (file.find(boot.Name) == std::string::npos) continue;
    // A boot file is edited where the boot drive keeps it, after the question.
    s.PlannedBootFiles |= boot.Kind;
    // The file's bit is set and the old answer dropped before the decision, because the question
    // names only planned files and only their paths are confirmed or copied to examples.
    s.ModeDecided = 0;
    EditKindScope editing(boot.Kind);
    if (DecideModifyMode() == ModeBypass) return SkipToCommand(closer);
    return ApplyEditOperation(PathOf(boot), closer);
  }
  // WIN.INI and ordinary text files are edited at the path given, without the mode question.
  const std::uint16_t kind = file.find("WIN.INI") != std::string::npos ? PlannedWinIni : EditedTextFile;
  if (kind == PlannedWinIni) s.PlannedBootFiles |= PlannedWinIni;
  EditKindScope editing(kind);
  ApplyEditOperation(file, closer);
}

// The whole rest of the statement must equal one of the three words in either case; anything else,
// BYPASS included, is a script error.
void HandleSetModifyModeTo() {
  const std::string_view word = ArgumentRest(0);
  const std::pair<std::string_view, std::uint8_t> modes[] = {
      {"UNDECIDED", ModeUndecided}, {"EXAMPLE", ModeExample}, {"MODIFY", ModeModify}};
  for (const auto& [name, mode] : modes) {
    if (EqualsNoCase(word, name)) {
      SystemFileEditState.ModifyMode = mode;
      return;
    }
  }
  Fail(ArgumentNotValidError);
}

// Compares the names on the block's data lines with the DEVICE lines of the boot drive's
// CONFIG.SYS. If some are active, the user sees them and decides whether the script goes on.
void HandleRejectActiveDevices() {
  constexpr std::uint16_t closer = IndexOf("EndRejectActiveDevices");
  std::vector<std::string> lines;
  for (const StatementNode* node = ScriptPosition.CurrentStatement->Next; node && node->CommandIndex != closer;
       node = node->Next)
    lines.push_back(node->Text ? *node->Text : "");
  // Leaves for the closer whatever way the check ends.
  struct MoveToCloser {
    ~MoveToCloser() { SkipToCommand(IndexOf("EndRejectActiveDevices")); }
  } moveToCloser;
  if (lines.empty()) return;
  ConfirmBootDrive();
  std::string path = "_:\\CONFIG.SYS";
  path[0] = SystemFileEditState.ConfirmedBootDrive;
  std::string config;
  {
    pc::dos::ScopedHandle file;
    // A CONFIG.SYS that cannot be opened ends the check without a question, and the script goes
    // on.
    if (file.Open(path, pc::dos::kOpenRead) != pc::dos::kOk) return;
    std::uint32_t size = 0;
    pc::dos::SeekFile(file.handle(), 0, pc::dos::kSeekEnd, size);
    if (size >= ConfigSizeLimit) return AskContinueAfterWarning(MessageText(34), ScriptPosition.CurrentLine + 1);
    std::uint32_t start = 0;
    // Measuring the size left the position at the end, so it must go back to the start before the
    // read.
    pc::dos::SeekFile(file.handle(), 0, pc::dos::kSeekStart, start);
    std::vector<std::uint8_t> bytes(size);
    std::size_t got = 0;
    pc::dos::ReadFile(file.handle(), bytes, got);
    // Only the bytes really read are kept, should the read give fewer than the size.
    config.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got));
  }

  struct DeviceName {
    std::string Name;
    bool Marked = false;
  };
  std::vector<DeviceName> names;
  for (std::string line : lines) {
    ExpandText(line);
    CollapseBlanks(line);
    if (line.empty()) continue;
    // Twenty names fill two columns of ten rows; further ones are left out. Empty lines do not
    // count towards the limit.
    if (names.size() == DeviceNameLimit) break;
    names.push_back({AsciiUpperCased(line.substr(0, DeviceNameLength))});
  }
  for (std::size_t start = 0; start < config.size();) {
    std::size_t end = config.find('\r', start);
    // A line ends at its carriage return, and the last may end with the text instead.
    if (end == std::string::npos) end = config.size();
    std::string line = config.substr(start, std::min(end - start, ConfigLineLimit));
    start = end + 1;
    if (!IsDeviceLine(line)) continue;
    CollapseBlanks(line);
    line = AsciiUpperCased(line);
    // The name may stand anywhere in the line, behind a drive and directory too, and one line can
    // mark several names.
    for (DeviceName& name : names)
      if (line.find(name.Name) != std::string::npos) name.Marked = true;
  }

  std::array<std::string, DeviceRows> rows;
  rows.fill(std::string(5, ' '));
  bool anyMarked = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i].Marked) continue;
    anyMarked = true;
    // Names 3 and 13 share row 3. A first name ends at position 17 at most, 5 blanks and 12
    // characters, so the cut to 23 below removes only padding.
    std::string& row = rows[i % DeviceRows];
    // The second column: after the first column's name, or at column 22 when it has none.
    if (i >= DeviceRows) row = (row + std::string(17, ' ')).substr(0, 23);
    row += names[i].Name;
  }
  if (!anyMarked) return;
  std::vector<std::string> question = MessageTextLines(119);
  // Unmarked names leave their places blank, and no more rows are shown than there are names, up
  // to ten.
  question.insert(question.end(), rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), DeviceRows)));
  // A yes lets the script go on after the block; a no leaves the script.
  if (!AskYesNo(-1, -1, "NONE", question)) ExitScript(false);
}

}  // namespace meridune

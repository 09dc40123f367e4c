/*
 * Carries out the script commands that declare, check or change the distribution disk. Both
 * checking commands take their named clauses out of the statement text, compare the disk with
 * them, and ask for a drive letter until it matches; VerifyCorrectMedia can also be left by Esc.
 * Its final drive goes into RunSettings, while InstallSeries uses the letter just for its own
 * test. InstallSeries then drops the file queue and the old library's state before it has the next
 * library found and opened.
 */
#include "meridune/library/media_commands.h"

#include <optional>

#include "meridune/library/file_queue.h"
#include "meridune/library/library_state.h"
#include "meridune/library/volumes.h"
#include "meridune/screen/input_fields.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {

constexpr std::size_t kLabelLimit = 15;
constexpr std::size_t kFileNameLimit = 79;
constexpr std::size_t kDiskIdLineLimit = 79;
constexpr std::uint32_t kCheckingBoxMs = 2000;

// The drive letter in a one-character input field that starts with the drive checked last; Esc
// ends the field.
char DriveLetterField(const std::vector<std::string>& lines, char current) {
  std::string answer(1, current);
  // The switch is shared by the input fields, so it is set for this one call and cleared straight
  // after.
  InputSwitches.EscEndsInput = 1;
  InputText(-1, -1, "none", lines, answer, 1, true);
  InputSwitches.EscEndsInput = 0;
  // Esc comes back as a marker character in the answer and is turned into the key code here. An
  // empty answer gives 0, which the callers treat as neither Esc nor a letter: they test the same
  // drive again.
  if (!answer.empty() && answer[0] == kEscapedInput) return static_cast<char>(kKeyEsc);
  return answer.empty() ? 0 : AsciiUpper(answer[0]);
}

// The statement as written and expanded, from behind the command word.
std::string ExpandedArguments() {
  std::string text = ScriptPosition.CurrentStatement->Text.value_or("");
  // Expansion comes before the command word is skipped, so the position is measured in the
  // expanded text.
  ExpandText(text);
  return text.substr(SkipBlanks(text, SkipWord(text, 0)));
}

std::string UpperCased(std::string text) {
  UpperCaseString(text);
  return text;
}

// "NAME = value" anywhere in the text: the value (up to a blank, at most limit characters),
// and the whole phrase taken out of the text. Script error 116 without the '='.
std::optional<std::string> TakeNamedValue(std::string& text, std::string_view name, std::size_t limit) {
  // The search respects case, so callers upper-case the text first. From "VOLUMELABEL = DISK2
  // SETUP" the value is DISK2 and " SETUP" stays behind.
  const std::size_t at = text.find(name);
  if (at == std::string::npos) return std::nullopt;
  std::size_t p = SkipBlanks(text, at + name.size());
  if (p >= text.size() || text[p] != '=') Fail(ArgumentNotValidError);
  p = SkipBlanks(text, p + 1);
  const std::size_t end = SkipWord(text, p);
  std::string value = text.substr(p, std::min(end - p, limit));
  // The whole word goes, even where the value was cut at limit; otherwise its tail would end up in
  // the description.
  text.erase(at, end - at);
  return value;
}

std::string Trimmed(std::string text) {
  std::size_t first = SkipBlanks(text, 0), last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string DriveText(char drive) { return std::string(1, drive); }

bool BeginsWithNoCase(std::string_view text, std::string_view prefix) { return StartsWithNoCase(text, prefix); }

std::string LabelOf(char drive) {
  std::string label(1, drive);
  // The drive letter goes in through the same string that brings the label back, so after a
  // failure it has to be cleared or the letter could pass for a label.
  if (GetVolumeLabel(label) != 0) label.clear();
  return label;
}

// Line 3 of X:\DISK.ID, or none when the file does not open.
std::optional<std::string> RootDiskIdVolume(char drive) {
  pc::dos::Handle handle = 0;
  if (pc::dos::OpenFile(DriveText(drive) + ":\\DISK.ID", pc::dos::kOpenRead, handle) != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(246);
  std::size_t done = 0;
  pc::dos::ReadFile(handle, bytes, done);
  pc::dos::CloseFile(handle);
  // At most 246 bytes are asked for, and a shorter file is parsed just as far as it was read.
  bytes.resize(done);
  std::string volume = ParseDiskId(bytes).Volume;
  return volume.substr(0, kDiskIdLineLimit);
}

bool IsRemovable(char drive) {
  const DriveMapEntry* entry = DriveMapEntryOf(drive);
  return entry && entry->DriveMedia == kMediaRemovable;
}

}  // namespace

// Both disk prompts call through this pointer, so replacing it changes the question for both
// commands.
char (*AskMediaDriveLetterOf)(const std::vector<std::string>& lines, char current) = DriveLetterField;

void HandleSetCurrentMediaTo() {
  if (!HasArgument(0)) Fail(FileWordsError);
  const std::int64_t n = ReadDecimal(ArgumentWord(0));
  // VolumeCount starts at 0 and is filled by OpenLibrary, so before a library is loaded no number
  // is accepted.
  if (n < 1 || n > LibraryState.VolumeCount) Fail(FileWordsError);
  DeclareCurrentVolume(static_cast<unsigned>(n));
}

void HandleVerifyCorrectMedia() {
  std::string rest = UpperCased(ExpandedArguments());
  if (rest.empty() || rest[0] < 'A' || rest[0] > 'Z') Fail(FileWordsError);
  char drive = rest[0];
  // Skips the drive letter and the character behind it, normally the colon. The minimum keeps the
  // start inside the text when the letter stands alone.
  rest = rest.substr(SkipBlanks(rest, std::min<std::size_t>(rest.size(), 2)));
  const std::optional<std::string> label = TakeNamedValue(rest, "VOLUMELABEL", kLabelLimit);
  const std::optional<std::string> file = TakeNamedValue(rest, "FILENAME", kFileNameLimit);
  // What remains once both clauses are gone is the description, so this has to follow them: "A:
  // VOLUMELABEL=DISK2 SETUP DISK" leaves SETUP DISK.
  const std::string description = Trimmed(rest);
  for (;;) {
    bool right = true;
    if (label) {
      std::string disk = LabelOf(drive);
      // Dots are dropped from the disk's label alone, so the script has to give its label without
      // one: GAMEDISK.TWO is compared as GAMEDISKTWO. A prefix is enough, so GAME matches too.
      std::erase(disk, '.');
      right = BeginsWithNoCase(disk, *label);
    }
    // The file is looked for in the root directory, and not before the label has matched.
    if (right && file) right = CheckFileExists(DriveText(drive) + ":\\" + *file) != 0;
    if (right) break;
    std::vector<std::string> lines = MessageTextLines(122, {DriveText(drive)});
    if (!description.empty()) lines.push_back(MessageText(202, {description}));
    if (file) lines.push_back(MessageText(203, {*file}));
    if (label) lines.push_back(MessageText(204, {*label}));
    lines.emplace_back("");
    lines.push_back(MessageText(205));
    lines.push_back(MessageText(206));
    const char answer = AskMediaDriveLetterOf(lines, drive);
    if (answer == kKeyEsc) {
      // Answering no goes to ExitScript; yes leaves the loop and takes the drive as it is,
      // although its disk did not match.
      if (!AskYesNo(-1, -1, "ATTN", MessageTextLines(90))) ExitScript(false);
      break;
    }
    if (answer >= 'A' && answer <= 'Z') drive = answer;
  }
  RunSettings.InstallFromDrive = drive;
}

// A quoted first argument describes the disk to wait for; an unquoted one names the library and
// skips the disk check. With no argument the library settings stay as they are and the next
// library is looked for at once.
void HandleInstallSeries() {
  if (HasArgument(0)) {
    std::string rest = ExpandedArguments();
    std::string description;
    bool check = false;
    if (!rest.empty() && rest[0] == '"') {
      const std::size_t close = rest.find('"', 1);
      if (close == std::string::npos) Fail(ArgumentNotValidError);
      // Taken before the rest is upper-cased, so the prompt shows the description as the script
      // wrote it.
      description = rest.substr(1, close - 1);
      rest.erase(0, close + 1);
      check = true;
    } else {
      const std::size_t end = SkipWord(rest, 0);
      RunSettings.LibraryPath = rest.substr(0, std::min(end, kPathFieldLimit));
      RunSettings.LibraryNamed = 1;
      rest.erase(0, end);
    }
    rest = UpperCased(rest);
    const std::optional<std::string> label = TakeNamedValue(rest, "VOLUMELABEL", kLabelLimit);
    char drive = RunSettings.InstallFromDrive;
    // This loop ends on a match alone. The tests run from drive type to label to DISK.ID, and a
    // later one is skipped once an earlier one has failed.
    while (check) {
      ShowTimedBox(-1, -1, "NONE", {MessageText(49, {DriveText(drive)}), MessageText(58)}, kCheckingBoxMs);
      bool right = IsRemovable(drive);
      if (right && label) right = BeginsWithNoCase(LabelOf(drive), *label);
      if (right && !description.empty()) {
        const std::optional<std::string> volume = RootDiskIdVolume(drive);
        // A disk without a DISK.ID that opens counts as the wrong disk.
        right = volume && BeginsWithNoCase(*volume, description);
      }
      if (right) break;
      std::vector<std::string> lines = MessageTextLines(142, {description, DriveText(drive)});
      if (label) lines.push_back(MessageText(204, {*label}));
      lines.push_back(MessageText(205));
      lines.push_back(MessageText(206));
      // The letter serves these checks only; Esc leaves the drive as it was.
      const char answer = AskMediaDriveLetterOf(lines, drive);
      if (answer >= 'A' && answer <= 'Z') drive = answer;
    }
  }
  QueueState.QueuedCount = 0;
  // OpenLibrary returns at once while this flag is set, so it has to be cleared for the next
  // library to be loaded.
  LibraryState.LibraryOpened = 0;
  std::string& path = RunSettings.LibraryPath;
  UpperCaseString(path);
  // GAMES becomes GAMES.001, while B:GAMES and PACK.PVL stay as they are. The path is upper-cased
  // first because these searches respect case. It is a reference into RunSettings, so
  // FindLibraryFile sees the completed name.
  if (!path.empty() && !(path.size() >= 2 && path[1] == ':') && path.find(".PVL") == std::string::npos &&
      path.find(".001") == std::string::npos)
    path += ".001";
  if (!FindLibraryFile()) return;
  // The old file has to be closed here, since OpenLibrary sets LibraryHandle to 0 without closing
  // what it held.
  if (LibraryState.LibraryHandle != 0) pc::dos::CloseFile(LibraryState.LibraryHandle);
  LibraryState.LibraryHandle = 0;
  LibraryState.OriginalDestinations.clear();
  LibraryState.Volumes.clear();
  OpenLibrary();
}

}  // namespace meridune

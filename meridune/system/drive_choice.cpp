/*
 * Settles where an installation goes, either by a menu of drives or by a path the user types.
 * ParseDriveOptions gathers option bits in DriveChoiceOptions beforehand; both choosers read them
 * through On and clear them on return, so the words must be parsed again for the next choice. The
 * menu route filters DriveMap through OfferDrive and then asks its questions; the typed route
 * refuses through DirectoryQualifies first and asks through DirectoryQuestionsAccept after. Both
 * routes leave their result in RunSettings.InstallationDrive and
 * SystemValues.InstallationDirectory.
 */
#include "meridune/system/drive_choice.h"

#include <array>
#include <vector>

#include "meridune/screen/input_fields.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/menus.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/common/text_routines.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/compiler.h"
#include "meridune/script/country_case.h"
#include "meridune/script/directory_names.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "platform/program.h"

namespace meridune {

std::uint16_t DriveChoiceOptions = 0;
char NetworkDriveAccepted = 0;

namespace {

constexpr int kDriveNotPresent = 13, kUseRamDrive = 16, kNoNetworkDrive = 19, kUseNetworkDrive = 20,
              kFixedDriveOnly = 21, kNetworkDriveOnly = 22, kMightNotHaveSpace = 23, kNoSuitableDrive = 27,
              kNotEnoughSpace = 28, kSelectDrive = 60, kChooseDirectory = 106, kUseFixed = 108,
              kUseFixedOrRemovable = 109, kSpaceNeeded = 110, kRemoteFixed = 191, kLocalFixed = 192,
              kRemovable = 193, kBytesAvailable = 194, kNotAFullPath = 196;

// The position is the bit: word i sets 1 << i, so this order must match the constants in the
// header. NoCreate at index 11 sets 0x0800, for example, and the sixteen words fill the sixteen
// bits.
constexpr std::array<std::string_view, 16> kOptionWords = {
    "AllowNetwork",       "AllowRAM",         "BernoulliAsFixed",         "ConfirmRAM",
    "DisallowNetwork",    "NoGray",           "RequireFixed",             "RequireNetwork",
    "RequireRAM",         "ShowAdequateDrives", "ShowDrivesWithSpace",    "NoCreate",
    "NoRightsCheck",      "AllowCDROM",       "DisallowInstallFromDrive", "AllowSingleSelection",
};

bool On(std::uint16_t option) { return (DriveChoiceOptions & option) != 0; }

// The options belong to one choice, whichever way it ends.
class OptionsGuard {
 public:
  OptionsGuard() = default;
  ~OptionsGuard() { DriveChoiceOptions = 0; }
  OptionsGuard(const OptionsGuard&) = delete;
  OptionsGuard& operator=(const OptionsGuard&) = delete;
};

std::string LetterText(char letter) { return std::string(1, letter); }
std::uint8_t DriveNumber(char letter) { return static_cast<std::uint8_t>(letter - 'A' + 1); }
std::int32_t FreeSpace(char letter) { return GetDriveFreeSpace(DriveNumber(letter)); }

bool Remote(const DriveMapEntry& e) { return e.DriveClass == kDriveRemote; }

// Enough room: the required bytes are below the free space.
bool Enough(std::int32_t required, std::int32_t free) { return required < free; }

// The space rule that fixed drives (and remote ones with ShowAdequateDrives) are held to.
bool FixedDriveQualifies(std::int32_t required, std::int32_t free) {
  // With 5000000 bytes required and 3000000 free, a drive fails under ShowAdequateDrives alone,
  // but passes under ShowDrivesWithSpace or with neither option. With both on, any free space is
  // enough.
  if (On(kShowAdequateDrives) && Enough(required, free)) return true;
  if (!On(kShowAdequateDrives) && !On(kShowDrivesWithSpace)) return true;
  return On(kShowDrivesWithSpace) && free > 0;
}

bool Ask(int message, char letter) {
  PopupInAttentionColours attention;
  return AskYesNo(-1, -1, "NONE", MessageTextLines(message, {LetterText(letter)}));
}

void Refuse(int message, char letter) {
  PopupInAttentionColours attention;
  ShowMessageAndWait(-1, -1, "NONE", MessageTextLines(message, {LetterText(letter)}));
}

void SetChosenDrive(char letter) {
  RunSettings.InstallationDrive = letter;
  SystemValues.InstallationDirectory = LetterText(letter) + ":\\";
}

// "%c:  %s  %s", bounded whatever the messages' lengths, then FFh when it is greyed.
MenuChoiceItem DriveItem(char letter, int description, const std::string& space, bool grey) {
  std::string text = LetterText(letter) + ":  " + MessageText(description);
  if (!space.empty()) text += "  " + space;
  // Cut before the mark is added, so a long text cannot lose its FFh; a greyed item may thus be 76
  // characters. The letter must stay first, as RunDriveMenu reads the choice from it.
  if (text.size() > kDriveItemLimit) text.resize(kDriveItemLimit);
  if (grey) text += '\xFF';
  return {text, {}, {}};
}

std::string SpaceText(std::int32_t free) { return MessageText(kBytesAvailable, {std::to_string(free)}); }

// The item of one present drive, or false when the options leave it out.
bool OfferDrive(char letter, const DriveMapEntry& e, std::int32_t required, MenuChoiceItem& item) {
  const std::string drive = LetterText(letter);
  if (On(kRequireNetwork) && !Remote(e)) return false;
  if (On(kDisallowNetwork) && Remote(e)) return false;
  if (On(kRequireRam) && (e.DriveMedia == kMediaRemovable || !IsRamDrive(drive))) return false;
  if (!On(kAllowCdrom) && IsCdromDrive(drive)) return false;
  if (On(kDisallowInstallFromDrive) && e.DriveMedia == kMediaRemovable && letter == RunSettings.InstallFromDrive)
    return false;
  // Tested before the media, so a network drive is judged as one whatever its media byte says, and
  // RequireFixed does not leave it out. ShowAdequateDrives drops it when space is short; otherwise
  // it is offered greyed.
  if (Remote(e)) {
    const std::int32_t free = FreeSpace(letter);
    if (On(kShowAdequateDrives) && !Enough(required, free)) return false;
    item = DriveItem(letter, kRemoteFixed, SpaceText(free), !Enough(required, free));
    return true;
  }
  if (e.DriveMedia == kMediaRemovable) {
    if (!On(kRequireFixed)) {
      item = DriveItem(letter, kRemovable, "", false);
      return true;
    }
    // Under RequireFixed a removable drive passes only as a Bernoulli drive with both
    // BernoulliAsFixed and ShowAdequateDrives on and more free space than required.
    if (!On(kBernoulliAsFixed) || !On(kShowAdequateDrives) || !IsBernoulliDrive(drive)) return false;
    const std::int32_t free = FreeSpace(letter);
    if (free <= required) return false;
    item = DriveItem(letter, kLocalFixed, SpaceText(free), false);
    return true;
  }
  if (e.DriveMedia == kMediaFixed) {
    const std::int32_t free = FreeSpace(letter);
    if (!FixedDriveQualifies(required, free)) return false;
    item = DriveItem(letter, kLocalFixed, SpaceText(free), !Enough(required, free));
    return true;
  }
  return false;
}

// The checks of a typed path; true when the questions may follow.
bool DirectoryQualifies(char letter, std::int32_t required) {
  const DriveMapEntry* e = DriveMapEntryOf(letter);
  if (!RunSettings.InstallationDriveForced && (!e || e->DriveClass == kDriveAbsent)) {
    Refuse(kDriveNotPresent, letter);
    return false;
  }
  // A letter without a map entry is treated as absent with unknown media, so the checks below need
  // no null test.
  const DriveMapEntry entry = e ? *e : DriveMapEntry{};
  if (On(kRequireNetwork) && !Remote(entry)) {
    Refuse(kNetworkDriveOnly, letter);
    return false;
  }
  const std::int32_t free = FreeSpace(letter);
  if (Remote(entry)) {
    // The space shortfall of a network drive is told by message 19, as the suite has it.
    if (On(kShowAdequateDrives) && !Enough(required, free)) {
      Refuse(kNoNetworkDrive, letter);
      return false;
    }
    return true;
  }
  if (entry.DriveMedia == kMediaRemovable) {
    if (!On(kRequireFixed)) return true;
    if (On(kBernoulliAsFixed) && On(kShowAdequateDrives) && Enough(required, free) &&
        IsBernoulliDrive(LetterText(letter)))
      return true;
    Refuse(kFixedDriveOnly, letter);
    return false;
  }
  if (entry.DriveMedia == kMediaFixed) {
    if (FixedDriveQualifies(required, free)) return true;
    Refuse(kFixedDriveOnly, letter);
    return false;
  }
  // A drive of unknown media cannot be installed to: say so rather than ask again in silence.
  Refuse(kDriveNotPresent, letter);
  return false;
}

// Asks about network use, RAM drive and space in turn and stops at the first no, which sends the
// user back to the path. The first two are skipped when AllowNetwork or AllowRAM is on, and the
// RAM question also needs ConfirmRAM to be asked at all.
bool DirectoryQuestionsAccept(char letter, std::int32_t required) {
  const DriveMapEntry* e = DriveMapEntryOf(letter);
  const bool remote = e && Remote(*e);
  if (!On(kAllowNetwork) && remote && NetworkDriveAccepted != letter && !Ask(kUseNetworkDrive, letter)) return false;
  if (!On(kAllowRam) && On(kConfirmRam) && IsRamDrive(LetterText(letter)) && !Ask(kUseRamDrive, letter)) return false;
  if (FreeSpace(letter) < required && !Ask(kNotEnoughSpace, letter)) return false;
  return true;
}

}  // namespace

int ParseDriveOptions(std::string_view word) {
  for (std::size_t i = 0; i < kOptionWords.size(); ++i) {
    if (EqualsNoCase(word, kOptionWords[i])) {
      DriveChoiceOptions |= static_cast<std::uint16_t>(1u << i);
      return 1;
    }
  }
  return 0;
}

bool RunDriveMenu(std::int32_t required, int column, int row) {
  ShowOneMoment(true);
  std::vector<MenuChoiceItem> items;
  for (int i = 0; i < 26; ++i) {
    const DriveMapEntry& e = DriveMap[static_cast<std::size_t>(i)];
    MenuChoiceItem item;
    if (e.DriveClass != kDriveAbsent && OfferDrive(static_cast<char>('A' + i), e, required, item)) items.push_back(item);
  }
  // With nothing to offer the program ends here, so RunMenu is not given an empty list.
  if (items.empty()) {
    ShowAttentionMessage(MessageText(kNoSuitableDrive));
    pc::EndProgram(ScriptExitCode(31));
  }
  if (On(kNoGray))
    for (MenuChoiceItem& item : items)
      if (!item.Text.empty() && item.Text.back() == '\xFF') item.Text.pop_back();
  ShowOneMoment(false);
  if (CompilerState.TestFlag) ShowAttentionMessage("Creating drive menu");
  const int chosen = RunMenu(column, row, "NONE", items, 1);
  if (chosen == kMenuEscaped) return false;
  // The menu counts from 1 and absent drives have no item, so the letter comes from the item's
  // text, not the number: with only A and D listed, choice 2 is items[1], which begins with D.
  SetChosenDrive(AsciiUpper(items[static_cast<std::size_t>(chosen - 1)].Text[0]));
  return true;
}

void ChooseInstallationDrive(std::int32_t required, int column, int row) {
  OptionsGuard guard;
  if (RunSettings.InstallationDriveForced) return;
  int present = 0, fixed = 0;
  // Each holds the last match found, so it means the only one just when its count is 1.
  char onlyPresent = 0, onlyFixed = 0;
  for (int i = 0; i < 26; ++i) {
    const DriveMapEntry& e = DriveMap[static_cast<std::size_t>(i)];
    if (e.DriveClass == kDriveAbsent) continue;
    ++present;
    onlyPresent = static_cast<char>('A' + i);
    if (e.DriveMedia == kMediaFixed) ++fixed, onlyFixed = static_cast<char>('A' + i);
  }
  // A single fixed drive under RequireFixed is taken without a menu, a question or a space check;
  // AllowSingleSelection brings up the menu instead.
  if (fixed == 1 && On(kRequireFixed) && !On(kAllowSingleSelection)) {
    SetChosenDrive(onlyFixed);
    return;
  }
  if (present == 1 && !On(kAllowSingleSelection)) {
    // With no installation drive yet, the one drive there is becomes it.
    if (!RunSettings.InstallationDrive) RunSettings.InstallationDrive = onlyPresent;
    std::string& directory = SystemValues.InstallationDirectory;
    if (directory.empty()) directory = " ";
    // Only the letter is replaced: C:\APP becomes D:\APP when the drive is D. An empty directory
    // first gets a blank to hold the letter and then ends up as D:\.
    directory[0] = RunSettings.InstallationDrive;
    if (directory.size() == 1) directory += ":\\";
    return;
  }
  std::vector<std::string> lines =
      MessageTextLines(kSelectDrive, {required ? MessageText(kSpaceNeeded, {std::to_string(required)}) : "  "});
  CollapseBlankLines(lines);
  // Opened once and left up while the menu repeats; PopWindow after the loop closes it for an
  // accepted drive and for Esc alike.
  OpenMessageBox(row, column, lines, Screen.PopupAttr);
  while (RunDriveMenu(required, column, row + 9)) {
    const char letter = RunSettings.InstallationDrive;
    const DriveMapEntry* e = DriveMapEntryOf(letter);
    const bool remote = e && Remote(*e);
    const std::int32_t free = FreeSpace(letter);
    if (!On(kAllowNetwork) && remote && !Ask(kUseNetworkDrive, letter)) continue;
    // Only a network drive the user has accepted counts as one.
    if (remote) NetworkDriveAccepted = letter;
    if (!On(kAllowRam) && On(kConfirmRam) && IsRamDrive(LetterText(letter)) && !Ask(kUseRamDrive, letter)) continue;
    // A yes goes back to the menu here, the reverse of the two questions above, where a no does.
    if (free < required && Ask(kMightNotHaveSpace, letter)) continue;
    break;
  }
  PopWindow();
}

void ChooseInstallationDirectory(std::string& directory, std::int32_t required, int column, int row) {
  OptionsGuard guard;
  const std::string kind = MessageText(On(kRequireFixed) ? kUseFixed : kUseFixedOrRemovable);
  std::vector<std::string> prompt =
      MessageTextLines(kChooseDirectory, {kind, required ? MessageText(kSpaceNeeded, {std::to_string(required)}) : " "});
  if (!required) CollapseBlankLines(prompt);
  UpperCaseString(directory);
  const std::string proposed = directory;
  while (true) {
    InputText(row, column, "NONE", prompt, directory, kChosenDirectoryLimit, true);
    // Esc comes back as a marker in the first character, so it is tested before the text is
    // treated as a path; returning here leaves the drive and SystemValues untouched.
    if (!directory.empty() && directory[0] == kEscapedInput) {
      directory = proposed;
      return;
    }
    if (!IsValidPathName(directory)) {
      PopupInAttentionColours attention;
      ShowMessageAndWait(-1, -1, "NONE", MessageTextLines(kNotAFullPath));
      continue;
    }
    const char letter = AsciiUpper(directory[0]);
    // Refusals come first, so the user is not asked about a drive that would be turned down
    // anyway. Either failure loops with the typed text still in directory.
    if (DirectoryQualifies(letter, required) && DirectoryQuestionsAccept(letter, required)) break;
  }
  // NoCreate skips only the making of the directory; the path and its drive are recorded either
  // way.
  if (!On(kNoCreate)) MakeDirectoryPath(directory);
  SystemValues.InstallationDirectory = directory;
  RunSettings.InstallationDrive = AsciiUpper(directory[0]);
}

}  // namespace meridune

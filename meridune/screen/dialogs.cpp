/*
 * Chooses the box for a Dialog mode and stores what the user enters. ShowDialog tests the mode's
 * beginning against the fixed forms and takes what is left as the name of a script variable, whose
 * type then selects the question. The Ask helpers work on a copy of the old value and repeat the
 * question until the answer passes, so a target is written only with a checked value. Esc is
 * recognised by the marker that the field editor puts in front of its result.
 */
#include "meridune/screen/dialogs.h"

#include <limits>

#include "meridune/screen/input_fields.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/script/country_case.h"
#include "meridune/script/directory_names.h"
#include "meridune/script/language_module.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/variables.h"

namespace meridune {

namespace {

constexpr int kInvalidNumber = 88;
constexpr int kNotAFullPath = 196;
constexpr int kDirectoryLength = 63;
// This length and kDirectoryLength apply when the statement gives no width.
constexpr int kTextLength = 25;
// Nine digits reach 999999999, which still fits a signed 32-bit number. A width in the statement
// does not change this field.
constexpr int kNumberLength = 9;

// Style and Lines only refer to the caller's data, so a Place must not outlive the ShowDialog call
// that builds it.
struct Place {
  int Row, Column;
  std::string_view Style;
  const std::vector<std::string>& Lines;
};

bool Escaped(const std::string& answer) { return !answer.empty() && answer[0] == kEscapedInput; }

// Reads the digits up to the first other character. The limit is tested after each digit, so the
// 64-bit sum cannot overflow: "5000" gives 5000, and "4294967296" gives 4294967295 instead of
// wrapping to 0.
std::uint32_t LeadingMilliseconds(std::string_view mode) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < mode.size() && mode[i] >= '0' && mode[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(mode[i] - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(value);
}

// Asks until the answer is a full path, each time from the last answer; false when Esc ended the
// field.
bool AskFullPath(const Place& at, std::string& path, int length) {
  // path is written only once an answer has passed, so the caller's value survives an Esc after
  // several refused tries.
  std::string answer = path;
  while (true) {
    InputText(at.Row, at.Column, at.Style, at.Lines, answer, length, true);
    if (Escaped(answer)) return false;
    UpperCaseString(answer);
    if (IsValidPathName(answer)) {
      path = answer;
      return true;
    }
    // Ends with this pass of the loop, before the field is drawn again.
    PopupInAttentionColours attention;
    ShowMessageAndWait(-1, -1, "NONE", MessageTextLines(kNotAFullPath));
  }
}

// Asks until the answer holds digits only; false when Esc ended the field. An empty answer is no
// number either: it would be refused as a value.
bool AskNumber(const Place& at, std::string& number) {
  std::string answer = number;
  while (true) {
    InputText(at.Row, at.Column, at.Style, at.Lines, answer, kNumberLength, true);
    if (Escaped(answer)) return false;
    // Blanks and signs are refused as well: neither "1 2" nor "-5" passes.
    bool digitsOnly = !answer.empty();
    for (char c : answer)
      if (c < '0' || c > '9') digitsOnly = false;
    if (digitsOnly) {
      number = answer;
      return true;
    }
    ShowMessageAndWait(-1, -1, "attn", MessageTextLines(kInvalidNumber));
  }
}

void AskVariable(std::string_view name, const Place& at, int width, bool upperCase) {
  std::string value(name);
  // The string goes in holding the name and comes back with the variable's value, which the field
  // then offers for editing.
  GetVariableText(value);
  switch (GetVariableType(name)) {
    case DirectoryType:
      if (AskFullPath(at, value, width ? width : kDirectoryLength)) SetVariableValue(name, value);
      break;
    case TextType:
      InputText(at.Row, at.Column, at.Style, at.Lines, value, width ? width : kTextLength, upperCase);
      // Without this test the Esc marker would be stored as part of the text.
      if (Escaped(value)) break;
      SetVariableValue(name, value);
      // Relies on PasswordMode still being on: HandleDialog's guard clears it only when the whole
      // statement ends.
      if (InputSwitches.PasswordMode) MarkVariableSecret(name);
      break;
    case NumberType:
      if (AskNumber(at, value)) SetVariableValue(name, value);
      break;
    case LogicalType: {
      const bool yes = AskYesNo(at.Row, at.Column, at.Style, at.Lines);
      // A logical variable holds the Yes or No key of the current language, so its stored letter
      // depends on the language module.
      SetVariableValue(name, std::string(1, yes ? LanguageModule.YesKey : LanguageModule.NoKey));
      break;
    }
    // A name that is no variable shows no box at all.
    case NoVariable: break;
  }
}

}  // namespace

// The fixed names have to be tested before the last branch, which takes any other mode for a
// variable name. width reaches only the scrolling list and the directory and text fields, and
// upperCase only the text field; paths are put in upper case regardless.
void ShowDialog(std::string_view mode, int row, int column, std::string_view style, int width,
                const std::vector<std::string>& lines, bool upperCase) {
  const Place at{row, column, style, lines};
  if (!mode.empty() && mode[0] >= '0' && mode[0] <= '9') {
    ShowTimedBox(row, column, style, lines, LeadingMilliseconds(mode));
  } else if (StartsWithNoCase(mode, "PressAKey")) {
    ShowMessageAndWait(row, column, style, lines);
  } else if (StartsWithNoCase(mode, "Scrolling")) {
    ShowScrollingList(row, column, style, lines, width);
  } else if (StartsWithNoCase(mode, "[InstallationDirectory]")) {
    std::string path = SystemValues.InstallationDirectory;
    if (!AskFullPath(at, path, width ? width : kDirectoryLength)) return;
    SystemValues.InstallationDirectory = path;
    // The drive is the first letter of the accepted path, so directory and drive change together
    // or, after Esc, not at all.
    RunSettings.InstallationDrive = path[0];
  } else if (StartsWithNoCase(mode, "[BootDrive]")) {
    // Can be assigned without a test, because AskDriveLetter hands back the current letter after
    // Esc.
    SystemValues.BootDrive = AskDriveLetter(row, column, style, lines, SystemValues.BootDrive);
  } else if (StartsWithNoCase(mode, "[InstallFromDrive]")) {
    RunSettings.InstallFromDrive = AskDriveLetter(row, column, style, lines, RunSettings.InstallFromDrive);
  } else {
    AskVariable(mode, at, width, upperCase);
  }
}

}  // namespace meridune

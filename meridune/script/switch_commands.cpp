/*
 * Carries out the commands that store a word of the script as a setting. The argument is looked up
 * in a list of words and its index becomes the stored value or selects it, so the order of each
 * list matters. Errors leave through Fail before the assignment, which keeps the earlier setting.
 * The log file name is free text and takes a path of its own, with expansion and a length check.
 */
#include "meridune/script/switch_commands.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "meridune/script/conditions.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {

constexpr int kArgumentMissing = ArgumentMissingError;
constexpr int kUnknownWord = ArgumentNotValidError;

// on sets the switch to 1, off to 0.
void SetSwitch(std::uint8_t& setting, std::string_view on, std::string_view off, int missingError, int otherError) {
  // The words go in as {off, on}, so "on" has index 1 and "off" index 0.
  setting = ChoiceOf({off, on}, missingError, otherError) == 1 ? 1 : 0;
}

}  // namespace

std::size_t ChoiceOf(std::initializer_list<std::string_view> words, int missingError, int otherError) {
  if (!HasArgument(0)) Fail(missingError);
  const std::string_view argument = ArgumentRest(0);
  std::size_t index = 0;
  for (std::string_view word : words) {
    // The whole rest is compared, so "on now" matches neither "on" nor "off" and ends in
    // otherError.
    if (EqualsNoCase(argument, word)) return index;
    ++index;
  }
  Fail(otherError);
}

void SetOnOff(std::uint8_t& setting) { SetSwitch(setting, "on", "off", kArgumentMissing, kUnknownWord); }

void HandleLogging() { SetSwitch(RunSettings.LoggingOn, "ON", "OFF", ArgumentNotValidError, ArgumentNotValidError); }
void HandleSetTraceMode() { SetSwitch(RunSettings.TraceOn, "ON", "OFF", 170, 170); }
void HandleSetBetaTestMode() { SetSwitch(RunSettings.BetaTestMode, "ON", "OFF", 167, 173); }
// "CUA" stands in the on position and stores 1; "Text" stores 0.
void HandleSetDisplayModeTo() { SetSwitch(RunSettings.CuaDisplayMode, "CUA", "Text", 146, 146); }
void HandleSetSound() { SetSwitch(RunSettings.SoundOn, "on", "off", 169, 14); }

// -C fixed the video path for the whole run: the command is passed over unread.
void HandleSetDirectVideo() {
  if (RunSettings.ScriptVideoLocked) return;
  SetSwitch(RunSettings.DirectVideo, "ON", "OFF", 146, 146);
}

// A name cut to fit the field would log into another file: a longer one is refused.
void HandleSetLogFileTo() {
  if (!HasArgument(0)) Fail(kArgumentMissing);
  std::string name(ArgumentRest(0));
  ExpandText(name);
  // Measured after the expansion, since the written name may hold a short reference to a long
  // value.
  if (name.size() > kLogFileNameLimit) Fail(TextTooLongError);
  RunSettings.InstallationLogName = name;
}

void HandleSetAllowEscape() { SetOnOff(RunSettings.AllowEscape); }
void HandleSetAllowExit() { SetOnOff(RunSettings.AllowExit); }
void HandleSetCheckMarks() { SetOnOff(RunSettings.CheckMarks); }
void HandleSetCreateDirectorySignal() { SetOnOff(RunSettings.CreateDirectorySignal); }
void HandleDirectoryInquiry() { SetOnOff(RunSettings.DirectoryInquiry); }

void HandleSetBackupModeTo() {
  SystemFileEditState.BackupMode =
      ChoiceOf({"sequential", "bak"}, kArgumentMissing, kUnknownWord) == 1 ? BackupBak : BackupSequential;
}

void HandleSetCompletionStatusTo() {
  // The index itself is stored: dontcare 0, unfinished 1, finished 2. Reordering the words would
  // change the meaning of the stored status.
  CompletionStatus =
      static_cast<std::uint8_t>(ChoiceOf({"dontcare", "unfinished", "finished"}, kArgumentMissing, kUnknownWord));
}

// Any words after it are passed over.
void HandleNoSysFileConfirmation() { SystemFileEditState.SysFileConfirmation = 0; }

}  // namespace meridune

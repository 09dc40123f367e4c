#include "meridune/script/switch_commands.h"

#include <array>
#include <string>
#include <string_view>

#include "meridune/script/interpreter.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_text.h"
#include "meridune/script/text_expansion.h"

namespace meridune {

namespace {

constexpr int kArgumentMissing = 163;
constexpr int kTextTooLong = 199;

[[noreturn]] void Fail(int errorNumber) { ReportScriptError(errorNumber, ScriptPosition.CurrentLine + 1); }

// A switch set by the whole rest of the line: the first word sets it to 1, the second to 0.
struct SwitchChoice {
  std::string_view On;
  std::string_view Off;
  int MissingError;
  int OtherError;
};

void SetSwitch(std::uint8_t& setting, const SwitchChoice& choice) {
  if (!HasArgument(0)) Fail(choice.MissingError);
  const std::string_view word = ArgumentRest(0);
  if (EqualsNoCase(word, choice.On)) {
    setting = 1;
  } else if (EqualsNoCase(word, choice.Off)) {
    setting = 0;
  } else {
    Fail(choice.OtherError);
  }
}

}  // namespace

void HandleLogging() { SetSwitch(RunSettings.LoggingOn, {"ON", "OFF", 116, 116}); }
void HandleSetTraceMode() { SetSwitch(RunSettings.TraceOn, {"ON", "OFF", 170, 170}); }
void HandleSetBetaTestMode() { SetSwitch(RunSettings.BetaTestMode, {"ON", "OFF", 167, 173}); }
void HandleSetDisplayModeTo() { SetSwitch(RunSettings.CuaDisplayMode, {"CUA", "Text", 146, 146}); }
void HandleSetSound() { SetSwitch(RunSettings.SoundOn, {"on", "off", 169, 14}); }

// -C fixed the video path for the whole run: the command is passed over unread.
void HandleSetDirectVideo() {
  if (RunSettings.ScriptVideoLocked) return;
  SetSwitch(RunSettings.DirectVideo, {"ON", "OFF", 146, 146});
}

// A name cut to fit the field would log into another file: a longer one is refused.
void HandleSetLogFileTo() {
  if (!HasArgument(0)) Fail(kArgumentMissing);
  std::string name(ArgumentRest(0));
  ExpandText(name);
  if (name.size() > kLogFileNameLimit) Fail(kTextTooLong);
  RunSettings.InstallationLogName = name;
}

}  // namespace meridune

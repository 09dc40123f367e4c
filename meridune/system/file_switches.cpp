#include "meridune/system/file_switches.h"

#include "meridune/screen/main_screen.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/switch_commands.h"
#include "meridune/common/script_text.h"

namespace meridune {

FileSwitchesRecord FileSwitches;

namespace {

// The first argument as on (true) or off (false); anything else, or nothing, is script error 116
// and the switch stays as it was.
bool OnOffArgument() {
  const std::string_view word = ArgumentWord(0);
  if (EqualsNoCase(word, "on")) return true;
  if (!EqualsNoCase(word, "off")) Fail(ArgumentNotValidError);
  return false;
}

}  // namespace

void HandleSetReadOnlyInquiry() { SetOnOff(FileSwitches.ReadOnlyInquiry); }

void HandleSetReplacementInquiry() { FileSwitches.ReplacementInquiry = OnOffArgument() ? 1 : 0; }

void HandleSetOneMoment() { ScreenRunState.OneMomentOn = OnOffArgument(); }

}  // namespace meridune

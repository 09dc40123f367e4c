#include "meridune/script/script_errors.h"

#include <string>

#include "meridune/script/message_text.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "platform/dos/console.h"
#include "platform/program.h"

namespace meridune {

std::uint16_t ScriptErrorCode = 0;

// The console form of the report; the boxed form, the listerrs.idx text and the key wait come with
// the message boxes and the keyboard.
void ReportScriptError(int errorNumber, int line) {
  std::string text = "\n" + MessageText(129, {std::to_string(line)}) + "\n \n" +
                     MessageText(210, {std::to_string(2000 + errorNumber)}) + "\n \n" +
                     MessageText(125).substr(2) + "\n";
  pc::dos::ConsoleWrite(text);
  if (ScriptPosition.ScriptLevel > 0) {
    ScriptErrorCode = static_cast<std::uint16_t>(errorNumber);
    throw NestedLevelEnd{};
  }
  pc::EndProgram(ScriptExitCode(31));
}

}  // namespace meridune

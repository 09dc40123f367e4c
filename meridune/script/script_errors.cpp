#include "meridune/script/script_errors.h"

#include <string>

#include "platform/dos/console.h"
#include "platform/program.h"

namespace meridune {

void ReportScriptError(int errorNumber, int line) {
  pc::dos::ConsoleWrite("\nError Code " + std::to_string(2000 + errorNumber) + " on line " +
                        std::to_string(line) + "\n");
  pc::EndProgram(31);
}

}  // namespace meridune

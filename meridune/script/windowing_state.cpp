#include "meridune/script/windowing_state.h"

#include "platform/dos/console.h"

namespace meridune {

bool WindowingUp = false;

// The message boxes replace this body; until they exist the windowing is never up, and the lines
// still reach the user.
void ShowAttentionBoxAndWait(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) pc::dos::ConsoleWrite("\n" + line);
  pc::dos::ConsoleWrite("\n");
}

}  // namespace meridune

// The command processor's internal commands, each given the tail that followed its name.
#pragma once
#include <string_view>

namespace pc::dos::shell {

using InternalCommand = int (*)(std::string_view tail);

// The command of that name (any case), or nullptr.
InternalCommand FindInternalCommand(std::string_view name);

// Output of the running command (redirected or the console) and error lines (the console).
void Out(std::string_view text);
void Err(std::string_view line);  // adds CR LF

}  // namespace pc::dos::shell

// The DOS console: what a program writes to standard output and reads from standard input.
// Output is typed onto the emulated screen by the front end; with no screen it goes to the host's
// standard output byte for byte.
#pragma once
#include <functional>
#include <string_view>

namespace pc::dos {

void ConsoleWrite(std::string_view bytes);

// The front end takes the console over when it starts; an empty sink puts back the default.
using ConsoleSink = std::function<void(std::string_view)>;
void SetConsoleSink(ConsoleSink sink);

}  // namespace pc::dos

// meridune's entry: command line, container, handlers, detection, script, windowing, interpreter.
#pragma once
#include <span>
#include <string>

namespace meridune {

// words[0] is the program's own DOS path. Never returns: every path ends the run.
[[noreturn]] void StartEngine(std::span<const std::string> words);

}  // namespace meridune

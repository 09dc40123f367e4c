// What the script engine needs to know of the text-mode windowing: whether it is up, and the one
// box the compiler shows for errors of a script compiled while it is.
#pragma once
#include <string>
#include <vector>

namespace meridune {

// Set once the windowing is initialised; from then on reports go to boxes, not to the console.
extern bool WindowingUp;

// A centred box with frame style "none" in the attention colours that waits for a key.
void ShowAttentionBoxAndWait(const std::vector<std::string>& lines);

}  // namespace meridune

// What the script engine needs to know of the text-mode windowing: whether it is up, and the few
// boxes and keys the core itself shows or reads. The screen answers them; the engine sets the
// pointers at start-up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// Set once the windowing is initialised; from then on reports go to boxes, not to the console.
extern bool WindowingUp;

// Waits for a key and returns its code; 0 when the key is bound to a procedure (which ran).
// flushFirst: a low byte of 0 drops the keys already typed first.
extern std::uint16_t (*GetKeyOf)(std::uint16_t flushFirst);
// A centred box with frame style "none" that waits for a key: in the popup colours, or in the
// attention colours.
extern void (*ShowMessageAndWaitOf)(const std::vector<std::string>& lines);
extern void (*ShowAttentionBoxAndWaitOf)(const std::vector<std::string>& lines);
// The attention box of one text that waits for a key.
extern void (*ShowAttentionMessageOf)(std::string_view text);
// A centred yes-or-no box in the attention colours; true for yes.
extern bool (*AskYesNoInAttentionOf)(const std::vector<std::string>& lines);
// The box of a run-time script error with the windows up, and what goes with it: it waits for a
// key, closes the failing statement's box and shows the support information.
extern void (*ShowScriptErrorBoxOf)(const std::vector<std::string>& lines);

}  // namespace meridune

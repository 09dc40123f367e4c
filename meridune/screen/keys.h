// Keys as the engine reads them.
#pragma once
#include <cstdint>
#include <string_view>

namespace meridune {

// Waits for a key and returns its KeyCode; 0 when the key is bound to a procedure (which ran).
// flushFirst: a low byte of 0 drops the keys already typed first.
std::uint16_t GetKey(std::uint16_t flushFirst);

}  // namespace meridune

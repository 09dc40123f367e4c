// The script commands that act on the machine directly: Beep, Delay and DefineDrive.
#pragma once
#include <cstdint>
#include <string_view>

namespace meridune {

// The longest Delay: 24 hours.
inline constexpr std::int32_t kLongestDelayMs = 86400000;

// The milliseconds that the digits at the start of text give, at most kLongestDelayMs.
std::int32_t DelayMillisecondsOf(std::string_view text);

void HandleBeep();
void HandleDelay();
void HandleDefineDrive();

}  // namespace meridune

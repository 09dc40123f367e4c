// Running text written into the top box or onto the main screen.
#pragma once
#include <string_view>

namespace meridune {

// Writes text at the text cursor of the top box (the hardware cursor without a box) and moves it.
void WriteToWindow(std::string_view text);

}  // namespace meridune

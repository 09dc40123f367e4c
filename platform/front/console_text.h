// Console output on its way to the user's own terminal or log: text only. The PC's characters
// become UTF-8, CR, LF, tab and backspace pass, BEL and NUL go, an ANSI escape sequence goes
// whole (it is the PC's ANSI driver's business, never the host terminal's) and every other
// control byte shows as the PC's glyph for it. A sequence may arrive split over several writes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::front {

class ConsoleTextFilter {
 public:
  std::string Feed(std::string_view bytes);

 private:
  enum class State : uint8_t { kText, kEscape, kSequence };
  State state_ = State::kText;
  size_t sequenceLength_ = 0;
};

}  // namespace pc::front

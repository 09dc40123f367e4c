#include "platform/front/console_text.h"

#include "platform/bios/cp437.h"

namespace pc::front {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr size_t kLongestSequence = 64;  // past this a sequence is taken as broken, and text resumes

void AppendText(std::string& out, uint8_t byte) {
  switch (byte) {
    case '\r': case '\n': case '\t': case '\b': out += static_cast<char>(byte); return;
    case 0x00: case 0x07: return;  // nothing to see; the bell is the speaker's
    default: break;
  }
  if (byte >= 0x20 && byte < 0x7F) out += static_cast<char>(byte);
  else pc::bios::AppendUtf8(out, pc::bios::Cp437ToUnicode(byte));
}

}  // namespace

std::string ConsoleTextFilter::Feed(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    uint8_t byte = static_cast<uint8_t>(ch);
    switch (state_) {
      case State::kText:
        if (byte == kEsc) state_ = State::kEscape;
        else AppendText(out, byte);
        break;
      case State::kEscape:
        if (byte == '[') {
          state_ = State::kSequence;
          sequenceLength_ = 0;
        } else if (byte != kEsc) {
          state_ = State::kText;
          AppendText(out, byte);
        }
        break;
      case State::kSequence:
        // Parameters and intermediates (20h-3Fh) run up to a final byte (40h-7Eh).
        if (byte >= 0x40 && byte <= 0x7E) {
          state_ = State::kText;
        } else if (byte < 0x20 || byte > 0x3F || ++sequenceLength_ > kLongestSequence) {
          state_ = byte == kEsc ? State::kEscape : State::kText;
          if (state_ == State::kText) AppendText(out, byte);
        }
        break;
    }
  }
  return out;
}

}  // namespace pc::front

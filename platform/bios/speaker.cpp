/*
 * Turns writes to the speaker's ports into a list of tones. Port 42h loads the divisor in two
 * halves and port 61h starts and stops the sound; the event is emitted at the stop, when its
 * length is known. Each event is stored first and then handed to the hook.
 */
#include "platform/bios/speaker.h"

#include "platform/bios/clock.h"

namespace pc::bios {
namespace {

constexpr int kTimerHz = 1193180;

struct SpeakerState {
  std::vector<SpeakerEvent> events;
  std::function<void(const SpeakerEvent&)> hook;
  uint16_t divisor = 0;
  bool highByteNext = false;
  uint8_t port61 = 0;
  int32_t soundingSince = 0;
};

SpeakerState& Speaker() {
  static SpeakerState state;
  return state;
}

void Emit(const SpeakerEvent& event) {
  Speaker().events.push_back(event);
  if (Speaker().hook) Speaker().hook(event);
}

bool Sounding(uint8_t port61) { return (port61 & 3) == 3; }

}  // namespace

void ResetSpeaker() {
  // The hook outlives a reset, so it is moved out before the state is overwritten.
  auto hook = std::move(Speaker().hook);
  Speaker() = SpeakerState{};
  Speaker().hook = std::move(hook);
}

void Beep() { Emit(SpeakerEvent{}); }

void SetSpeakerHook(std::function<void(const SpeakerEvent&)> hook) { Speaker().hook = std::move(hook); }

const std::vector<SpeakerEvent>& SpeakerEvents() { return Speaker().events; }

void SpeakerPortWrite(uint16_t port, uint8_t value) {
  SpeakerState& s = Speaker();
  switch (port) {
    case 0x43:
      if ((value & 0xC0) == 0x80) s.highByteNext = false;  // channel 2 command: low byte first
      break;
    case 0x42:
      // Writes of A9h and then 04h give 04A9h = 1193, a tone of 1000 Hz.
      if (s.highByteNext)
        s.divisor = static_cast<uint16_t>((s.divisor & 0x00FF) | value << 8);
      else
        s.divisor = static_cast<uint16_t>((s.divisor & 0xFF00) | value);
      s.highByteNext = !s.highByteNext;
      break;
    case 0x61: {
      bool was = Sounding(s.port61);
      s.port61 = value;
      // Writing 3 again while it sounds neither restarts nor ends the tone.
      if (!was && Sounding(value)) {
        s.soundingSince = ElapsedTicks();
      } else if (was && !Sounding(value)) {
        int frequency = kTimerHz / (s.divisor == 0 ? 65536 : s.divisor);
        // A tick is 65536 timer counts, so 18 ticks give 988 ms; the product needs 64 bits from 33
        // ticks on.
        int ms = static_cast<int>((ElapsedTicks() - s.soundingSince) * 65536LL * 1000 / kTimerHz);
        Emit(SpeakerEvent{frequency, ms});
      }
      break;
    }
    default:
      break;
  }
}

uint8_t SpeakerPortRead(uint16_t port) { return port == 0x61 ? Speaker().port61 : 0xFF; }

}  // namespace pc::bios

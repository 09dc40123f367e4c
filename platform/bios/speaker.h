// The PC speaker: the console's BEL and the tones a program plays through timer channel 2 and
// port 61h become events that the front end rings or logs.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace pc::bios {

struct SpeakerEvent {
  int frequency = 0;   // Hz; 0 is the console's beep
  int durationMs = 0;  // how long the speaker sounded (0 for a beep)
};

void ResetSpeaker();
void Beep();
void SetSpeakerHook(std::function<void(const SpeakerEvent&)> hook);
const std::vector<SpeakerEvent>& SpeakerEvents();

// Ports 42h, 43h and 61h, reached through ReadPort/WritePort (ports.h).
void SpeakerPortWrite(uint16_t port, uint8_t value);
uint8_t SpeakerPortRead(uint16_t port);

}  // namespace pc::bios

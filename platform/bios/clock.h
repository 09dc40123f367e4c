// The PC's clock: BIOS ticks (1193180 / 65536, about 18.2 a second) and the local date and time.
// A virtual clock moves only when a program waits (a delay jumps it forward, nothing sleeps); a
// real clock follows the host and waits really pass.
//
// Machine-file keys:
//   [clock] start = "YYYY-MM-DD HH:MM:SS": the PC's local time when the run starts (default: the
//           host's local time)
//   [clock] mode = virtual | real | auto (default auto: real under the terminal front end,
//           virtual otherwise)
#pragma once
#include <cstdint>
#include <functional>

namespace pc::bios {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int weekday = 2;  // 0 Sunday
};

void StartClock(bool realByDefault);
bool ClockIsVirtual();
uint32_t TicksSinceMidnight();  // 0040:006C, INT 1Ah 00h
int32_t ElapsedTicks();         // ticks since the run began (the C runtime's clock())
// The idle loop of a busy wait: returns once ElapsedTicks() >= target (signed comparison). A delay
// of ms milliseconds is WaitUntilTick(ElapsedTicks() + ms / 55).
void WaitUntilTick(int32_t target);
DateTime Now();

// Called while a real wait passes (the terminal repaints and reads keys there).
void SetIdleHook(std::function<void()> hook);

// Parses "YYYY-MM-DD HH:MM:SS" (seconds optional); false when it is no valid time.
bool ParseDateTime(const char* text, DateTime* out);

// A child's clock goes on from its parent's: the parent hands its time over in the machine state
// (StartClock takes it there before the [clock] start key), and catches up with the child's after.
void HandClockOver();
void CatchUpWithHandedClock();

}  // namespace pc::bios

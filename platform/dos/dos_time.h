// DOS date and time words and the host's modification times, in local time.
#pragma once
#include <cstdint>
#include <ctime>

namespace pc::dos {

// Times before 1980 read as 1980-01-01 00:00, after 2107 as its last second; seconds in steps of 2.
void HostTimeToDos(time_t when, uint16_t& date, uint16_t& time);
// Returns false when the words hold no valid date (month 0, day 0, hour 24 ...).
bool DosToHostTime(uint16_t date, uint16_t time, time_t& when);
// The PC's clock now, as a host time in DOS's 2-second steps: what DOS stamps on a file it
// created or wrote.
time_t ClockHostTime();
// Gives a host file or directory the PC's clock as its date; false when the host refused.
bool StampWithClock(int fd);
bool StampWithClock(int dirFd, const char* name);

}  // namespace pc::dos

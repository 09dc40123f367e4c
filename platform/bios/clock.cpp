/*
 * Keeps the PC's time as a starting moment plus the time elapsed since, and derives ticks, date
 * and time of day from that sum. StartClock picks the mode and the starting moment, so it has to
 * run before the time functions mean anything. Elapsed time then comes from the host's steady
 * clock or, in virtual mode, from a tick counter that WaitUntilTick and CatchUpWithHandedClock
 * advance. HandClockOver and CatchUpWithHandedClock pass the time between programs as text in the
 * machine state.
 */
#include "platform/bios/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "platform/machine/machine.h"
#include "platform/machine/settings.h"

namespace pc::bios {
namespace {

constexpr int64_t kTimerHz = 1193180;
constexpr int64_t kTickDivisor = 65536;
constexpr int64_t kTicksPerDay = 1573040;  // what the BIOS counts from midnight to midnight

struct ClockState {
  bool started = false;  // only a started clock is handed over or caught up
  bool isVirtual = true;
  int64_t startDay = 0;           // days since 1970-01-01 of the PC's local date at the start
  int64_t startMicros = 0;        // microseconds since midnight at the start
  int64_t virtualTicks = 0;       // ticks that passed on the virtual clock
  std::chrono::steady_clock::time_point realStart;
  std::function<void()> idle;
};

ClockState& Clock() {
  static ClockState state;
  return state;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so a leap day ends its year and needs no special case; January
  // and February belong to the year before. 1970-01-01 becomes day 306 of year 1969 and comes out
  // as 0.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

int64_t ElapsedMicros() {
  const ClockState& c = Clock();
  if (c.isVirtual) return c.virtualTicks * kTickDivisor * 1000000 / kTimerHz;
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               c.realStart).count();
}

// Counts from midnight of startDay, not of the current day: the value passes 86400 seconds once
// the run crosses midnight, and callers split off the whole days themselves.
int64_t NowMicrosSinceEpochDay() { return Clock().startMicros + ElapsedMicros(); }

}  // namespace

bool ParseDateTime(const char* text, DateTime* out) {
  DateTime t;
  char tail = 0;
  int n = std::sscanf(text, "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                      &t.second, &tail);
  if (n == 5) t.second = 0;
  if ((n != 5 && n != 6) || t.year < 1980 || t.year > 2099 || t.month < 1 || t.month > 12 ||
      t.day < 1 || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59)
    return false;
  // The round trip is also the upper limit for the day: CivilFromDays gives at most 31, so a
  // larger day cannot come back unchanged.
  int y, m, d;
  CivilFromDays(DaysFromCivil(t.year, t.month, t.day), &y, &m, &d);
  if (d != t.day) return false;  // 31 April and the like
  *out = t;
  return true;
}

void StartClock(bool realByDefault) {
  ClockState& c = Clock();
  std::string mode = pc::machine::Setting("clock", "mode").value_or("auto");
  c.started = true;
  // Any word other than virtual or real acts as auto and leaves the choice to realByDefault.
  c.isVirtual = mode == "virtual" || (mode != "real" && !realByDefault);
  c.virtualTicks = 0;
  c.realStart = std::chrono::steady_clock::now();
  DateTime start;
  auto setting = pc::machine::Setting("clock", "start");
  const std::string& handed = pc::machine::State().clock;
  // The sources are tried in order: handed time, start key, host time. ParseDateTime leaves start
  // alone when it fails, so an invalid text falls through to the next source.
  if (!handed.empty() && ParseDateTime(handed.c_str(), &start)) {
    // the time a parent handed over
  } else if (!setting || !ParseDateTime(setting->c_str(), &start)) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    start.year = local.tm_year + 1900;
    start.month = local.tm_mon + 1;
    start.day = local.tm_mday;
    start.hour = local.tm_hour;
    start.minute = local.tm_min;
    start.second = local.tm_sec;
  }
  c.startDay = DaysFromCivil(start.year, start.month, start.day);
  c.startMicros = ((start.hour * 60LL + start.minute) * 60 + start.second) * 1000000;
}

bool ClockIsVirtual() { return Clock().isVirtual; }

uint32_t TicksSinceMidnight() {
  int64_t micros = NowMicrosSinceEpochDay() % (86400LL * 1000000);
  // 24 hours hold slightly more than kTicksPerDay ticks, so the last two milliseconds or so before
  // midnight would give 1573040; the limit holds them at 1573039. Noon gives 786520.
  return static_cast<uint32_t>(std::min(micros * kTimerHz / kTickDivisor / 1000000, kTicksPerDay - 1));
}

int32_t ElapsedTicks() {
  const ClockState& c = Clock();
  if (c.isVirtual) return static_cast<int32_t>(c.virtualTicks);
  return static_cast<int32_t>(ElapsedMicros() * kTimerHz / kTickDivisor / 1000000);
}

void WaitUntilTick(int32_t target) {
  ClockState& c = Clock();
  if (c.isVirtual) {
    int32_t now = static_cast<int32_t>(c.virtualTicks);
    if (target - now > 0) c.virtualTicks += target - now;
    return;
  }
  while (target - ElapsedTicks() > 0) {
    if (c.idle) c.idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

DateTime Now() {
  int64_t micros = NowMicrosSinceEpochDay();
  int64_t days = Clock().startDay + micros / (86400LL * 1000000);
  int64_t inDay = micros % (86400LL * 1000000);
  DateTime t;
  CivilFromDays(days, &t.year, &t.month, &t.day);
  t.hour = static_cast<int>(inDay / 3600000000LL);
  t.minute = static_cast<int>(inDay / 60000000LL % 60);
  t.second = static_cast<int>(inDay / 1000000 % 60);
  t.hundredths = static_cast<int>(inDay / 10000 % 100);
  // Adding 11 turns day 0 into 4, Thursday, and keeps the sum positive for days before 1970, where
  // days % 7 goes down to -6.
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return t;
}

void HandClockOver() {
  if (!Clock().started) return;
  DateTime t = Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  pc::machine::State().clock = text;
}

void CatchUpWithHandedClock() {
  std::string& handed = pc::machine::State().clock;
  DateTime later;
  ClockState& c = Clock();
  if (c.started && c.isVirtual && ParseDateTime(handed.c_str(), &later)) {
    int64_t laterMicros = (DaysFromCivil(later.year, later.month, later.day) - c.startDay) *
                              86400LL * 1000000 +
                          ((later.hour * 60LL + later.minute) * 60 + later.second) * 1000000;
    int64_t ahead = laterMicros - NowMicrosSinceEpochDay();
    // Rounded down to whole ticks: a child 10 seconds ahead adds 182. A child's time at or behind
    // this clock adds nothing, so the clock is not set back.
    if (ahead > 0) c.virtualTicks += ahead / 1000 * kTimerHz / kTickDivisor / 1000;
  }
  // Cleared on every path, so that a later StartClock does not begin from a time already used.
  handed.clear();
}

void SetIdleHook(std::function<void()> hook) { Clock().idle = std::move(hook); }

}  // namespace pc::bios

/*
 * Converts between host times and packed DOS date and time words, and stamps host files with the
 * emulated PC's clock. Both directions go through the C library's local time, so results depend on
 * the host's time zone. The stamping functions take their time from ClockHostTime, not from the
 * host's clock.
 */
#include "platform/dos/dos_time.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/bios/clock.h"

namespace pc::dos {

void HostTimeToDos(time_t when, uint16_t& date, uint16_t& time) {
  struct tm t{};
  localtime_r(&when, &t);
  int year = t.tm_year + 1900;
  if (year < 1980) {
    date = (1 << 5) | 1;
    time = 0;
    return;
  }
  if (year > 2107) {
    date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  // 1995-03-07 14:30:21 packs as (15 << 9) | (3 << 5) | 7 = 7783 and (14 << 11) | (30 << 5) | 10 =
  // 29642; the odd second is lost.
  date = static_cast<uint16_t>(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
  time = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

bool DosToHostTime(uint16_t date, uint16_t time, time_t& when) {
  struct tm t{};
  t.tm_year = 80 + (date >> 9);
  t.tm_mon = ((date >> 5) & 15) - 1;
  t.tm_mday = date & 31;
  t.tm_hour = time >> 11;
  t.tm_min = (time >> 5) & 63;
  t.tm_sec = (time & 31) * 2;
  // Checked before mktime, which would carry an hour of 24 into the next day instead of failing.
  if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday == 0 || t.tm_hour > 23 || t.tm_min > 59 ||
      t.tm_sec > 59) {
    return false;
  }
  // A negative value makes mktime work out for itself whether daylight saving applies.
  t.tm_isdst = -1;
  when = mktime(&t);
  return when != static_cast<time_t>(-1);
}

time_t ClockHostTime() {
  pc::bios::DateTime now = pc::bios::Now();
  struct tm t{};
  t.tm_year = now.year - 1900;
  t.tm_mon = now.month - 1;
  t.tm_mday = now.day;
  t.tm_hour = now.hour;
  t.tm_min = now.minute;
  t.tm_sec = now.second & ~1;  // as a directory entry holds it
  t.tm_isdst = -1;
  return mktime(&t);
}

bool StampWithClock(int fd) {
  time_t when = ClockHostTime();
  // The first entry is the access time, the second the modification time; both get the same value.
  struct timespec times[2] = {{when, 0}, {when, 0}};
  return futimens(fd, times) == 0;
}

bool StampWithClock(int dirFd, const char* name) {
  time_t when = ClockHostTime();
  struct timespec times[2] = {{when, 0}, {when, 0}};
  // A symbolic link is stamped itself, not the file it points to.
  return utimensat(dirFd, name, times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace pc::dos

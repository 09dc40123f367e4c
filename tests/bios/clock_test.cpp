/*
 * Tests the BIOS clock: the tick count, the date, the parsing of start times, the choice of mode
 * and the length of tones. The settings are put in first and take effect in StartClock, so a test
 * that changes them starts the clock again. On the virtual clock waits move the time by whole
 * ticks, so results can be compared as exact numbers.
 */
#include "platform/bios/clock.h"

#include <gtest/gtest.h>

#include "platform/bios/ports.h"
#include "platform/bios/speaker.h"
#include "platform/bios/video.h"
#include "platform/machine/settings.h"

namespace {
namespace bios = pc::bios;

class ClockTest : public ::testing::Test {
 protected:
  void Start(const char* start) {
    pc::machine::ClearSettings();
    pc::machine::OverrideSetting("clock", "start", start);
    bios::StartClock(false);
  }
  // Settings are shared by the whole process, so a start time left behind would reach the next
  // test.
  void TearDown() override { pc::machine::ClearSettings(); }
};

TEST_F(ClockTest, VirtualClockMovesOnlyByWaits) {
  Start("1993-06-15 12:00:00");
  ASSERT_TRUE(bios::ClockIsVirtual());
  EXPECT_EQ(bios::TicksSinceMidnight(), 786520u);  // 12 h at 1193180/65536 ticks a second
  // The count is kept as two words: 786520 is C0058h, so 6Ch holds 0058h and 6Eh holds 000Ch.
  EXPECT_EQ(bios::ReadBiosDataWord(0x6C) | bios::ReadBiosDataWord(0x6E) << 16, 786520);
  EXPECT_EQ(bios::ElapsedTicks(), 0);
  // A 1500 ms delay as the programs make it: ms / 55 ticks.
  bios::WaitUntilTick(bios::ElapsedTicks() + 1500 / 55);
  EXPECT_EQ(bios::ElapsedTicks(), 27);
  bios::WaitUntilTick(5);  // a target already reached does nothing
  EXPECT_EQ(bios::ElapsedTicks(), 27);
  bios::DateTime now = bios::Now();
  EXPECT_EQ(now.hour, 12);
  EXPECT_EQ(now.minute, 0);
  EXPECT_EQ(now.second, 1);  // 27 ticks are 1.48 s
  EXPECT_EQ(now.weekday, 2);  // a Tuesday
}

TEST_F(ClockTest, MidnightTurnsTheDate) {
  Start("1999-12-31 23:59:59");
  // 37 ticks are 2.03 s, which carries 23:59:59 over midnight to 00:00:01, some 18 ticks into the
  // new day.
  bios::WaitUntilTick(bios::ElapsedTicks() + 37);  // about two seconds
  bios::DateTime now = bios::Now();
  EXPECT_EQ(now.year, 2000);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.second, 1);
  EXPECT_LT(bios::TicksSinceMidnight(), 40u);
}

TEST_F(ClockTest, StartTimesAreChecked) {
  // Refused are a 29 February outside a leap year, month 13, a date without a time, a year before
  // 1980, hour 24 and a trailing character; the seconds may be left out.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"1993-06-15 09:30:00", true}, {"1993-06-15 09:30", true}, {"2024-02-29 00:00:00", true},
      {"2023-02-29 00:00:00", false}, {"1993-13-01 00:00:00", false}, {"1993-06-15", false},
      {"1979-12-31 00:00:00", false}, {"1993-06-15 24:00:00", false}, {"1993-06-15 09:30:00x", false},
  };
  for (const auto& c : cases) {
    bios::DateTime t;
    EXPECT_EQ(bios::ParseDateTime(c.text, &t), c.valid) << c.text;
  }
}

TEST_F(ClockTest, RealModeFromTheMachineFile) {
  pc::machine::ClearSettings();
  pc::machine::OverrideSetting("clock", "mode", "real");
  bios::StartClock(false);
  EXPECT_FALSE(bios::ClockIsVirtual());
  pc::machine::OverrideSetting("clock", "mode", "virtual");
  bios::StartClock(true);
  EXPECT_TRUE(bios::ClockIsVirtual());
}

TEST_F(ClockTest, ToneThroughTheTimerPortsIsOneEvent) {
  Start("1993-06-15 12:00:00");
  bios::ResetSpeaker();
  // A 500 Hz tone for 160 ms as a program plays it.
  bios::WritePort(0x43, 0xB6);
  // 1193180 / 500 is 2386, or 0952h. Command B6h makes timer 2 take the low byte 52h first and
  // then 09h, so the order of the two writes matters.
  uint16_t divisor = 1193180 / 500;
  bios::WritePort(0x42, divisor & 0xFF);
  bios::WritePort(0x42, divisor >> 8);
  uint8_t kept = bios::ReadPort(0x61);
  // Bits 0 and 1 let timer 2 run and pass it to the speaker; writing the kept value back ends the
  // tone.
  bios::WritePort(0x61, kept | 3);
  bios::WaitUntilTick(bios::ElapsedTicks() + 160 / 55);
  bios::WritePort(0x61, kept);
  ASSERT_EQ(bios::SpeakerEvents().size(), 1u);
  EXPECT_EQ(bios::SpeakerEvents()[0].frequency, 500);
  EXPECT_EQ(bios::SpeakerEvents()[0].durationMs, 109);  // two ticks
  bios::Teletype(0x07);
  ASSERT_EQ(bios::SpeakerEvents().size(), 2u);
  EXPECT_EQ(bios::SpeakerEvents()[1].frequency, 0);
}

}  // namespace

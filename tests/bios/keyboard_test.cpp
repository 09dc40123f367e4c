/*
 * Tests the BIOS keyboard and the DOS character input on top of it. A key word has the scan code
 * in the high byte and the character in the low byte; a test queues such words in keys_, and when
 * a read has to wait, the key source types one of them. An extended key takes two DOS reads, the
 * second giving the scan code left pending by the first. A wait with no word left ends the run, so
 * one read too many cannot hang a test.
 */
#include "platform/bios/keyboard.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <deque>

#include "platform/bios/speaker.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/machine/settings.h"
#include "platform/program.h"

namespace {
namespace bios = pc::bios;

// A key source that types the given words one per wait, and counts the polls.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::machine::ClearSettings();
    Reset();
  }
  void TearDown() override {
    // The source's lambdas hold a pointer to this fixture, so the source must be removed before
    // the fixture is destroyed.
    bios::SetKeySource({});
    pc::machine::ClearSettings();
  }
  void Reset() {
    bios::ResetKeyboard();
    bios::ResetSpeaker();
    pc::dos::ResetConsole();
    bios::SetKeySource(bios::KeySource{
        [this](std::string_view name) {
          lastWait_ = std::string(name);
          // front() on an empty deque is undefined, so the run has to end before that line is
          // reached.
          if (keys_.empty()) pc::EndProgram(bios::kExitKeysRanOut);
          bios::TypeKey(keys_.front());
          keys_.pop_front();
        },
        [this] { ++polls_; }});
  }
  std::deque<uint16_t> keys_;
  std::string lastWait_;
  int polls_ = 0;
};

TEST_F(KeyboardTest, DosReadGivesZeroOrE0ThenTheScanCode) {
  const struct {
    bool enhanced;
    uint16_t word;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {true, 0x1E61, {0x61}},
      {true, 0x3B00, {0x00, 0x3B}},
      {true, 0x48E0, {0xE0, 0x48}},
      {false, 0x48E0, {0x00, 0x48}},  // no grey keys on an older keyboard
      {true, 0x00E0, {0xE0}},         // the character alpha typed on the keypad
  };
  for (const auto& c : cases) {
    pc::machine::OverrideSetting("hardware", "enhanced_keyboard", c.enhanced ? "true" : "false");
    Reset();
    EXPECT_EQ(bios::ReadBiosDataByte(0x96) & 0x10, c.enhanced ? 0x10 : 0);
    keys_ = {c.word};
    // keys_ has a single word, so a second byte must come from the pending scan code; another wait
    // would end the run.
    for (uint8_t expected : c.bytes) EXPECT_EQ(pc::dos::ConsoleReadNoEcho(), expected) << std::hex << c.word;
    EXPECT_FALSE(pc::dos::ConsoleKeyAvailable());
  }
  EXPECT_EQ(lastWait_, "DOS character input without echo");
}

TEST_F(KeyboardTest, PendingScanCodeCountsAsAvailableAndFlushDropsIt) {
  keys_ = {0x4400, 0x1C0D};
  // The 0 announces an extended key and leaves 44h pending; without the flush the next read would
  // give 44h instead of Enter's 0Dh.
  EXPECT_EQ(pc::dos::ConsoleReadNoEcho(), 0);
  EXPECT_TRUE(pc::dos::ConsoleKeyAvailable());
  pc::dos::ConsoleFlushInput();
  EXPECT_EQ(pc::dos::ConsoleReadNoEcho(), 0x0D);
}

TEST_F(KeyboardTest, AvailablePollsTheSourceAndNeverWaits) {
  EXPECT_FALSE(bios::KeyAvailable());
  EXPECT_EQ(polls_, 1);
  bios::TypeKey(0x1C0D);
  EXPECT_TRUE(bios::KeyAvailable());
  EXPECT_EQ(polls_, 1);  // a waiting key needs no poll
  EXPECT_EQ(bios::ReadKeystroke("test"), 0x1C0D);
}

TEST_F(KeyboardTest, TypeAheadHoldsFifteenKeysAndBeepsWhenFull) {
  // The words run from 1E61h to 1E71h: the first 15 are kept and the last two are refused, with
  // one beep for each.
  for (int i = 0; i < 17; ++i) bios::TypeKey(static_cast<uint16_t>(0x1E61 + i));
  EXPECT_EQ(bios::TypeAheadCount(), bios::kTypeAheadSize);
  EXPECT_EQ(bios::SpeakerEvents().size(), 2u);
  EXPECT_EQ(bios::ReadKeystroke("test"), 0x1E61);
  bios::FlushKeyboard();
  EXPECT_FALSE(bios::KeyAvailable());
}

TEST_F(KeyboardTest, EchoedReadTypesTheCharacter) {
  std::string echoed;
  pc::dos::SetConsoleSink([&](std::string_view bytes) { echoed += bytes; });
  keys_ = {0x1579, 0x3B00};
  EXPECT_EQ(pc::dos::ConsoleReadEcho(), 'y');
  // The leading 0 is returned but not echoed; a NUL in the string would make the comparison below
  // fail.
  EXPECT_EQ(pc::dos::ConsoleReadEcho(), 0);
  EXPECT_EQ(pc::dos::ConsoleReadEcho(), 0x3B);
  pc::dos::SetConsoleSink({});
  EXPECT_EQ(echoed, "y;");  // DOS echoes the scan code byte of an extended key as well
}

TEST_F(KeyboardTest, WaitingWithoutAnyKeySourceEndsTheRun) {
  bios::SetKeySource({});
  try {
    bios::ReadKeystroke("test");
    FAIL() << "returned";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, bios::kExitKeysRanOut);
  }
}

// The host's interrupt signal is the Ctrl-C key while a Ctrl-C handler is installed: it reaches
// the handler at the next keyboard call and the process goes on.
TEST_F(KeyboardTest, HostInterruptGoesToTheCtrlCHandler) {
  struct sigaction before{};
  sigaction(SIGINT, nullptr, &before);
  int breaks = 0;
  bios::SetBreakHandler(bios::BreakKey::kCtrlC, [&] { ++breaks; });
  ::raise(SIGINT);
  // raise returns after the signal has been handled, so a count of 0 shows that the key is held
  // back until a keyboard call.
  EXPECT_EQ(breaks, 0) << "not inside the signal";
  keys_ = {0x1E61};
  EXPECT_EQ(bios::ReadKeystroke("test"), 0x1E61);
  EXPECT_EQ(breaks, 1);
  EXPECT_FALSE(bios::KeyAvailable());
  EXPECT_EQ(breaks, 1) << "delivered once";

  // The handler refers to the local counter, so it must be removed before the test returns.
  bios::SetBreakHandler(bios::BreakKey::kCtrlC, {});
  struct sigaction after{};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "the host's disposition is back";
}

}  // namespace

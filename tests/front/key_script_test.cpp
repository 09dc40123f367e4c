/*
 * Checks key scripts from parsing to their effect on a running program. The first tests call
 * ParseKeyScript directly and compare items or error texts. The others go through the fixture's
 * Run, which writes the script to keys.txt, runs a body under the headless front end and returns
 * its exit code, errors and transcript. Bodies often return the key they read, so the exit code
 * shows which key arrived.
 */
#include "platform/front/key_script.h"

#include "demo_program.h"
#include "front_fixture.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/front/disk_change.h"
#include "platform/front/screen_dump.h"

namespace {

using pc::front::KeyScript;
using pc::front::ParseKeyScript;
using pc::front::ScriptItemKind;

// Twelve script lines after the comment give 14 items, since the quoted text yields one key per
// character. Inside quotes # is text and a backslash keeps the quote. Names ignore case: "insert
// a:" means drive A.
TEST(KeyScriptParse, ItemsOfEveryKind) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("# answers\n"
                             "Enter   # first question\n"
                             "\"a#\\\"b\"\n"
                             "ahead Space\n"
                             "insert a: 2\n"
                             "eject B\n"
                             "ctrl-x\n"
                             "AltF\n"
                             "F10\n"
                             "y\n"
                             "0x3B00\n"
                             "Up\n",
                             "keys", &script, &error))
      << error;
  struct Expected {
    ScriptItemKind kind;
    uint16_t word;
  };
  // A key's word has the scan code in the high byte and the character in the low one: 'a' is
  // 0x1E61. AltF has no character, so its low byte is 0.
  const Expected expected[] = {
      {ScriptItemKind::kKey, 0x1C0D},       {ScriptItemKind::kKey, 0x1E61},
      {ScriptItemKind::kKey, 0x0423},       {ScriptItemKind::kKey, 0x2822},
      {ScriptItemKind::kKey, 0x3062},       {ScriptItemKind::kAhead, 0x3920},
      {ScriptItemKind::kDiskChange, 0},     {ScriptItemKind::kDiskChange, 0},
      {ScriptItemKind::kKey, 0x2D18},       {ScriptItemKind::kKey, 0x2100},
      {ScriptItemKind::kKey, 0x4400},       {ScriptItemKind::kKey, 0x1579},
      {ScriptItemKind::kKey, 0x3B00},       {ScriptItemKind::kKey, 0x48E0},
  };
  ASSERT_EQ(script.items.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(script.items[i].kind, expected[i].kind) << i;
    if (expected[i].kind != ScriptItemKind::kDiskChange) {
      EXPECT_EQ(script.items[i].word, expected[i].word) << i;
    }
  }
  EXPECT_EQ(script.items[6].change.drive, 'A');
  EXPECT_EQ(script.items[6].change.disk, 2);
  EXPECT_EQ(script.items[7].change.drive, 'B');
  // An eject is recorded as disk 0, which is why "insert A 0" is refused in the next test.
  EXPECT_EQ(script.items[7].change.disk, 0);
  // Lines count from 1 and include the comment line.
  EXPECT_EQ(script.items[1].line, 3);
}

// A fault makes the parser return false and set error to name, line and reason. The name is the
// second argument, here "keys".
TEST(KeyScriptParse, FaultsNameFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"Enter\nFoo\n", "keys:2: unknown key \"Foo\""},
      {"\"open\n", "keys:1: the text has no closing quote"},
      {"\"\"\n", "keys:1: the text is empty"},
      {"insert A\n", "keys:1: insert needs a drive letter and a disk number from 1"},
      {"insert A 0\n", "keys:1: insert needs a drive letter and a disk number from 1"},
      {"insert 7 1\n", "keys:1: insert needs a drive letter"},
      {"eject A 2\n", "keys:1: eject takes only a drive letter"},
      {"ahead\n", "keys:1: a key is missing"},
      {"0x12\n", "keys:1: unknown key \"0x12\""},
  };
  for (const auto& c : cases) {
    KeyScript script;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.text, "keys", &script, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

using KeyScriptRun = FrontTest;

TEST_F(KeyScriptRun, DrivesTheDemoAndTheTranscriptShowsTextAttributesAndCursor) {
  // Three keys, and Esc counts too, so the demo returns 3.
  FrontRun run = Run("\"a\"\nDown\nEsc\n", demo::DemoMain, true);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(stdout_, "Demo ready\r\nDemo done\r\n");  // --screen none: byte for byte
  // The screen is dumped when the program waits for a key, so wait 2 shows the answer to key 1.
  std::string second = TranscriptEntry(run.transcript, "--- key wait 2: DOS character input without echo ---");
  ASSERT_FALSE(second.empty()) << run.transcript;
  EXPECT_EQ(DumpRow(second, 0).substr(0, 12), "Demo ready  ");
  // find counts bytes, not columns. It gives 10 because only single-byte spaces come before the
  // box.
  EXPECT_EQ(DumpRow(second, 3).find("╔══════╗"), 10u);
  EXPECT_EQ(DumpRow(second, 5).find(" Blue box ↑↓ "), 10u);
  EXPECT_EQ(DumpRow(second, 12).substr(10, 11), "Key 1: 0061");
  EXPECT_NE(second.find("cursor 10,20 shown shape=0607 blink=on segment=B800\n"), std::string::npos);
  // The attribute plane: row 7 is yellow on red from column 10, row 0 the DOS grey.
  size_t plane = second.find("attributes\n");
  ASSERT_NE(plane, std::string::npos);
  // Skips the heading's line so that the text starts at the plane's top frame, as DumpRow expects.
  std::string attributes = second.substr(second.find('\n', plane) + 1);
  std::string row7 = DumpRow(attributes, 7);
  // Each cell is two hex digits, so column 10 starts at offset 20 and the five cells of " RED "
  // fill ten digits. Offset 18 is column 9, still grey.
  EXPECT_EQ(row7.substr(20, 10), "4E4E4E4E4E");
  EXPECT_EQ(row7.substr(18, 2), "07");
  std::string end = TranscriptEntry(run.transcript, "--- end of run ---");
  EXPECT_EQ(DumpRow(end, 12).substr(10, 11), "Key 3: 001B");
  // Wait 3 belongs to Esc: Down's second read, for its scan code, made no wait of its own.
  EXPECT_EQ(DumpRow(TranscriptEntry(run.transcript, "--- key wait 3"), 12).substr(10, 11), "Key 2: 5000");
}

// The demo ends only on Esc, so after "x" it waits again with nothing left in the script.
TEST_F(KeyScriptRun, DryScriptEndsTheRunWithItsCodeAMessageAndTheScreen) {
  FrontRun run = Run("\"x\"\n", demo::DemoMain);
  EXPECT_EQ(run.exitCode, pc::bios::kExitKeysRanOut);
  EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')),
            "key script ran dry: the program waits for a key (DOS character input without echo)");
  EXPECT_NE(run.errors.find("|Demo ready"), std::string::npos);
  EXPECT_NE(run.transcript.find("key script ran dry"), std::string::npos);
}

// A plain script key is not in the type-ahead buffer before the program waits for one, so neither
// the flush nor the poll finds it. 13 is Enter's character.
TEST_F(KeyScriptRun, AFlushBeforeTheQuestionDoesNotEatTheScriptedKey) {
  FrontRun run = Run("Enter\n", [] {
    pc::dos::ConsoleFlushInput();
    EXPECT_FALSE(pc::dos::ConsoleKeyAvailable());
    return demo::GetKey(true);
  });
  EXPECT_EQ(run.exitCode, 13);
}

// An ahead key enters the buffer as soon as the item before it has been read, so polls see it and
// flushes drop it. The result must be 27 for Esc; 32 would mean that the Space survived the flush.
TEST_F(KeyScriptRun, AheadKeysAreSeenByPollsAndDroppedByAFlush) {
  FrontRun run = Run("ahead \"q\"\nEnter\nahead Space\nEsc\n", [] {
    EXPECT_TRUE(pc::dos::ConsoleKeyAvailable());  // typed ahead at the start
    int first = demo::GetKey(false);               // read without flushing: the ahead key
    EXPECT_EQ(first, 'q');
    int second = demo::GetKey(true);  // the scripted Enter, then Space is typed ahead
    EXPECT_EQ(second, 13);
    EXPECT_TRUE(pc::dos::ConsoleKeyAvailable());
    int third = demo::GetKey(true);  // the flush drops the Space
    return third;
  });
  EXPECT_EQ(run.exitCode, 27);
}

TEST_F(KeyScriptRun, DiskChangesHappenAtTheNextWaitThroughTheMachinesHandler) {
  std::vector<std::string> seen;
  // The handler returns an empty string to accept a change, or the reason for refusing it.
  pc::front::SetDiskChangeHandler([&](const pc::front::DiskChange& change) -> std::string {
    seen.push_back(std::string(1, change.drive) + std::to_string(change.disk) + " before key " +
                   std::to_string(pc::bios::TypeAheadCount()));
    if (change.drive == 'C') return "drive C: is not removable";
    return {};
  });
  // Both inserts run at the second wait, before Esc is delivered, and the eject at the third. No
  // key follows it, so the run ends with the script dry.
  FrontRun run = Run("Enter\ninsert A 2\ninsert C 1\nEsc\neject A\n", [] {
    demo::GetKey(true);
    demo::GetKey(true);
    return demo::GetKey(true);
  });
  // The handler holds a reference to seen, so it has to go before the test returns, and before any
  // ASSERT that could return early.
  pc::front::SetDiskChangeHandler({});
  EXPECT_EQ(run.exitCode, pc::bios::kExitKeysRanOut);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "A2 before key 0");
  EXPECT_EQ(seen[1], "C1 before key 0");
  EXPECT_EQ(seen[2], "A0 before key 0");
  EXPECT_NE(run.errors.find("keys.txt:3: drive C: is not removable"), std::string::npos);
  // The refused change to C is missing from this list, though the transcript below still logs it.
  ASSERT_EQ(pc::front::DiskChanges().size(), 2u);
  EXPECT_NE(run.transcript.find("disk: insert A 2\ndisk: insert C 1 refused: drive C: is not removable\n"),
            std::string::npos);
  EXPECT_NE(run.transcript.find("disk: eject A\n"), std::string::npos);
}

TEST_F(KeyScriptRun, BreakKeysReachTheHandlerAndAreNotQueued) {
  int breaks = 0;
  FrontRun run = Run("CtrlC\nCtrlBreak\nEnter\n", [&] {
    // Adding 1 for one key and 10 for the other makes 11 mean that each handler ran exactly once.
    auto oldC = pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlC, [&] { ++breaks; });
    auto oldBreak = pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlBreak, [&] { breaks += 10; });
    int key = demo::GetKey(true);
    // The old handlers go back because the new ones refer to the local breaks.
    pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlC, oldC);
    pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlBreak, oldBreak);
    return key;
  });
  // GetKey returns Enter although both break keys came first, so neither was left in the queue.
  EXPECT_EQ(run.exitCode, 13);
  EXPECT_EQ(breaks, 11);
}

TEST_F(KeyScriptRun, ABreakKeyWithoutHandlerEndsTheProgram) {
  FrontRun run = Run("CtrlC\n", [] { return demo::GetKey(true); });
  EXPECT_EQ(run.exitCode, pc::bios::kExitBreak);
}

TEST_F(KeyScriptRun, AFaultyScriptStopsTheStartWithItsOwnCode) {
  // The first line is valid, yet the fault in the second stops the run at the start: the script is
  // parsed whole before the body runs.
  FrontRun run = Run("Enter\nNoSuchKey\n", [] { return 0; });
  EXPECT_EQ(run.exitCode, pc::front::kExitFrontEndFailed);
  EXPECT_NE(run.errors.find("keys.txt:2: unknown key \"NoSuchKey\""), std::string::npos);
}

}  // namespace

namespace {

TEST_F(KeyScriptRun, SpeakerEventsAreLoggedInTheTranscript) {
  FrontRun run = Run("Enter\n", [] {
    pc::dos::ConsoleWrite("\a");
    return demo::GetKey(true);
  });
  EXPECT_EQ(run.exitCode, 13);
  size_t beep = run.transcript.find("speaker: beep\n");
  EXPECT_NE(beep, std::string::npos);
  // The beep has to be logged where it happened, ahead of the first key wait.
  EXPECT_LT(beep, run.transcript.find("--- key wait 1"));
}

}  // namespace

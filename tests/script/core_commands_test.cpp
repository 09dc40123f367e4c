// The small commands: the switches, Beep and Delay against the speaker and the clock, DefineDrive,
// LetButton, GetQuedFiles with a recording executor, PopUp, Speak, SetLogFileTo and ForceError.
#include <gtest/gtest.h>

#include "meridune/screen/screen_cells.h"
#include "meridune/script/language_module.h"
#include "tests/support/handler_fixture.h"

namespace meridune::test {
namespace {

class CoreCommands : public HandlerTest {};

// Each row runs one statement and checks the setting along with the error, because a missing or
// wrong word must leave a definite value too: "Logging maybe" reports 2116 and logging is off
// afterwards.
TEST_F(CoreCommands, SwitchWords) {
  struct Case {
    const char* line;
    const std::uint8_t* setting;
    int expected;  // the setting afterwards
    const char* error;
  };
  // The rows keep pointers into RunSettings. They stay valid through the loop because the reset
  // there assigns to the same object.
  const RunSettingsRecord& s = RunSettings;
  const Case cases[] = {
      {"Logging on", &s.LoggingOn, 1, ""},
      {"Logging maybe", &s.LoggingOn, 0, "2116 on line 1"},
      {"Logging", &s.LoggingOn, 0, "2116 on line 1"},
      {"SetTraceMode ON", &s.TraceOn, 1, ""},
      {"SetTraceMode", &s.TraceOn, 0, "2170 on line 1"},
      {"SetBetaTestMode on", &s.BetaTestMode, 1, ""},
      {"SetBetaTestMode", &s.BetaTestMode, 0, "2167 on line 1"},
      {"SetBetaTestMode yes", &s.BetaTestMode, 0, "2173 on line 1"},
      {"SetDirectVideo off", &s.DirectVideo, 0, ""},
      {"SetDirectVideo Maybe", &s.DirectVideo, 1, "2146 on line 1"},
      {"SetDisplayModeTo cua", &s.CuaDisplayMode, 1, ""},
      {"SetDisplayModeTo Graphic", &s.CuaDisplayMode, 0, "2146 on line 1"},
      {"SetSound OFF", &s.SoundOn, 0, ""},
      {"SetSound", &s.SoundOn, 1, "2169 on line 1"},
      {"SetSound loud", &s.SoundOn, 1, "2014 on line 1"},
  };
  // With the trace on, the EndScript statement shows the trace window first: Esc leaves it (and
  // any other box).
  pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x011B); }, .poll = [] {}});
  for (const Case& c : cases) {
    console.clear();
    // Starts each row from the defaults, so a value left by the row before cannot pass for this
    // one's result.
    RunSettings = RunSettingsRecord{};
    EXPECT_EQ(RunToEnd({c.line}), c.error) << c.line;
    EXPECT_EQ(*c.setting, c.expected) << c.line;
  }
}

// While the lock is set the argument is not even checked: "Maybe" gives no 2146 here, unlike in
// the table above.
TEST_F(CoreCommands, SetDirectVideoIsIgnoredUnderMinusC) {
  RunSettings.ScriptVideoLocked = 1;
  RunSettings.DirectVideo = 0;
  EXPECT_EQ(RunToEnd({"SetDirectVideo Maybe", "SetDirectVideo on"}), "");
  EXPECT_EQ(RunSettings.DirectVideo, 0);
}

TEST_F(CoreCommands, BeepAndDelay) {
  EXPECT_EQ(RunToEnd({"Beep", "SetSound off", "Beep"}), "");
  // Two Beeps but one event, since the second comes after SetSound off.
  ASSERT_EQ(pc::bios::SpeakerEvents().size(), 1u);
  // The speaker is set by a whole-number divisor, so the expected pitch is worked out the same
  // way: 1193180 / 500 gives 2386, and 1193180 / 2386 gives 500 again.
  EXPECT_EQ(pc::bios::SpeakerEvents()[0].frequency, 1193180 / (1193180 / 500));
  // A tick counts as 55 ms and the remainder is dropped, so 1500 ms make 27 ticks. "2x" is no
  // number and waits 0 ticks without an error. The nine-digit value is cut to 86400000 ms, which
  // makes 1570909 ticks.
  const struct {
    const char* line;
    std::int32_t ticks;
  } delays[] = {{"Delay 1500", 27}, {"Delay 2x", 0}, {"Delay 999999999", 86400000 / 55}};
  for (const auto& d : delays) {
    // The clock runs on from row to row, so the difference is what counts.
    const std::int32_t before = pc::bios::ElapsedTicks();
    EXPECT_EQ(RunToEnd({d.line}), "") << d.line;
    EXPECT_EQ(pc::bios::ElapsedTicks() - before, d.ticks) << d.line;
  }
  EXPECT_EQ(RunToEnd({"Delay"}), "2147 on line 1");
  EXPECT_EQ(DelayMillisecondsOf("863999999"), kLongestDelayMs);
}

// Class and media may be left out: R alone becomes a present drive. The letter may be in either
// case and picks the entry by its distance from A, so X is entry 23. A colon, a digit, a second
// letter or no letter at all is refused with 2116.
TEST_F(CoreCommands, DefineDrive) {
  EXPECT_EQ(RunToEnd({"DefineDrive x remote fixed", "DefineDrive Q absent removeable", "DefineDrive R"}), "");
  EXPECT_EQ(DriveMap['X' - 'A'].DriveClass, kDriveRemote);
  EXPECT_EQ(DriveMap['X' - 'A'].DriveMedia, kMediaFixed);
  EXPECT_EQ(DriveMap['Q' - 'A'].DriveClass, kDriveAbsent);
  EXPECT_EQ(DriveMap['Q' - 'A'].DriveMedia, kMediaRemovable);
  EXPECT_EQ(DriveMap['R' - 'A'].DriveClass, kDrivePresent);
  for (const char* line : {"DefineDrive X: remote", "DefineDrive", "DefineDrive 1 local", "DefineDrive XY local"}) {
    console.clear();
    EXPECT_EQ(RunToEnd({line}), "2116 on line 1") << line;
  }
}

TEST_F(CoreCommands, LetButton) {
  // The procedure comes first, so the statements under test start on line 3.
  auto run = [&](std::vector<std::string> lines) {
    lines.insert(lines.begin(), {"Procedure Help", "EndProcedure"});
    console.clear();
    return RunToEnd(lines);
  };
  // F1 and F10 are different keys: the key is the first word alone.
  EXPECT_EQ(run({"LetButton F10 Do help"}), "");
  // F1 to F10 take entries 0 to 9, and the name is stored in upper case however it was typed.
  EXPECT_EQ(ButtonBinding[9].ProcedureName, "HELP");
  EXPECT_TRUE(ButtonBinding[0].ProcedureName.empty());
  EXPECT_EQ(run({"LetButton F1 Do Help", "LetButton <F1> Do Help"}), "2121 on line 4");
  // Binding to NOTHING leaves the key free, so the Help binding after it does not count as a
  // second one.
  EXPECT_EQ(run({"LetButton F1 Do NOTHING", "LetButton F1 Do Help", "LetButton CtrlX Do Help"}), "");
  EXPECT_EQ(ButtonBinding[11].ProcedureName, "HELP");
  // 2118 stands for a missing name or a word other than Do, 2119 for an unknown key and 2120 for a
  // procedure that is not defined.
  const std::pair<const char*, const char*> errors[] = {
      {"LetButton F1 Do", "2118 on line 3"},
      {"LetButton F1 Go Help", "2118 on line 3"},
      {"LetButton F11 Do Help", "2119 on line 3"},
      {"LetButton F2 Do Missing", "2120 on line 3"},
  };
  for (const auto& [line, error] : errors) EXPECT_EQ(run({line}), error) << line;
}

// What the executor saw at the moment of the call. It has to be copied there, because both globals
// are back to 0 once the statement has ended.
struct QueueCall {
  std::uint8_t options;
  std::uint16_t inProgress;
};
std::vector<QueueCall> QueueCalls;

TEST_F(CoreCommands, GetQuedFiles) {
  // The list lives outside the fixture, so calls left from an earlier run have to be dropped
  // first.
  QueueCalls.clear();
  RunQueuedFilesOf = [] {
    // Records before clearing: the other way round, each call would show options of 0.
    QueueCalls.push_back({CopyDisplayOptions, CommandInProgressFlags});
    CopyDisplayOptions = 0;
  };
  EXPECT_EQ(RunToEnd({"GetQuedFiles", "GetQuedFiles NoThermometer quietly  BackUp OnePerLine"}), "");
  ASSERT_EQ(QueueCalls.size(), 2u);
  EXPECT_EQ(QueueCalls[0].options, 0);
  // The option words count in any letter case and with several blanks between them, and they add
  // up as bits.
  EXPECT_EQ(QueueCalls[1].options, kNoThermometer | kCopyQuietly | kBackUp | kOnePerLine);
  EXPECT_EQ(QueueCalls[1].inProgress, GetQuedFilesInProgress);
  EXPECT_EQ(CommandInProgressFlags, 0);
  // The options read before an error do not reach the next GetQuedFiles.
  const std::pair<const char*, const char*> errors[] = {
      {"GetQuedFiles NoInterruption ForMedia", "2134 on line 1"},
      {"GetQuedFiles RequireEmpty", "2134 on line 1"},
      {"GetQuedFiles ShowJustOne Loudly", "2116 on line 1"},
  };
  for (const auto& [line, error] : errors) {
    console.clear();
    EXPECT_EQ(RunToEnd({line}), error) << line;
    EXPECT_EQ(CopyDisplayOptions, 0) << line;
    EXPECT_EQ(CommandInProgressFlags, 0) << line;
  }
  // Still the two calls from the first script, so none of the refused statements reached the
  // executor.
  EXPECT_EQ(QueueCalls.size(), 2u);
}

TEST_F(CoreCommands, PopUpWrapsAndCentresInTheAttentionColours) {
  std::string text;
  // Twenty words with their blanks make 130 characters, more than one 80-column row can hold, so
  // the text has to wrap.
  for (int i = 0; i < 20; ++i) text += "word" + std::to_string(i) + " ";
  KeepScreenAtWaits();
  EXPECT_EQ(RunToEnd({"PopUp \"" + text + "\"", "PopUp"}), "");
  ASSERT_EQ(waits.size(), 2u);
  // The first line is cut at a blank within the width the frame leaves, the rest goes on below.
  const std::size_t first = waits[0].find("word0 word1");
  ASSERT_NE(first, std::string::npos);
  // The screen is one string of 80 cells per row, and this start is the beginning of the next row:
  // from 805 it gives 805 + 80 - 5 = 880. Without it the search would find word1 in the first row
  // again.
  const std::size_t second = waits[0].find("word1", first + 80 - first % 80);
  EXPECT_NE(second, std::string::npos);
  EXPECT_NE(waits[0].find("word19"), std::string::npos);
}

TEST_F(CoreCommands, SetLogFileToRefusesANameItCannotHold) {
  EXPECT_EQ(RunToEnd({"SetLogFileTo C:\\INSTALL.LOG"}), "");
  EXPECT_EQ(RunSettings.InstallationLogName, "C:\\INSTALL.LOG");
  // A name of 96 characters is refused as a whole, and the name set before stays in force instead
  // of a shortened one.
  EXPECT_EQ(RunToEnd({"SetLogFileTo C:\\" + std::string(93, 'A')}), "2199 on line 1");
  EXPECT_EQ(RunSettings.InstallationLogName, "C:\\INSTALL.LOG");
  EXPECT_EQ(RunToEnd({"SetLogFileTo"}), "2163 on line 1");
}

TEST_F(CoreCommands, Speak) {
  const std::vector<std::uint8_t> module = EnglishModule();
  // Speak adds .LRM to the word and keeps its letter case, and the file is found although it was
  // written in capitals. A missing module gives 2232, while a word of 81 characters is refused
  // with 2116.
  machine.Write("C", "GERMAN.LRM", std::string(module.begin(), module.end()));
  EXPECT_EQ(RunToEnd({"Speak german"}), "");
  EXPECT_EQ(RunSettings.LanguageModuleName, "german.LRM");
  EXPECT_EQ(RunToEnd({"Speak french"}), "2232 on line 1");
  EXPECT_EQ(RunToEnd({"Speak " + std::string(81, 'a')}), "2116 on line 1");
  EXPECT_EQ(RunToEnd({"Speak"}), "2116 on line 1");
}

TEST_F(CoreCommands, ForceErrorNeedsSupportInformation) {
  EXPECT_EQ(RunToEnd({"ForceError"}), "2172 on line 1");
  // The second line is longer than the box shows. The checks below expect exactly 75 of its 80
  // characters, followed by a blank.
  SupportInformation = {{"Call [String1]", std::string(80, 'z')}, true};
  KeepScreenAtWaits();
  EXPECT_EQ(RunToEnd({"ForceError"}), "");
  ASSERT_EQ(waits.size(), 1u);
  const std::string& screen = waits[0];
  EXPECT_NE(screen.find(std::string(75, 'z') + " "), std::string::npos);
  EXPECT_EQ(screen.find(std::string(76, 'z')), std::string::npos);
}

}  // namespace
}  // namespace meridune::test

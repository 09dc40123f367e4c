// The critical-error handler on a PC whose drive A: has no disk (or a faulty one): silent retries,
// the box at the fifteenth call and its answers, the answers without a box, and the break handlers.
#include "meridune/screen/critical_error.h"

#include "meridune/screen/screen_start.h"
#include "platform/dos/critical.h"
#include "tests/support/module_fixture.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_machine.h"

namespace meridune {
namespace {

using pc::dos::CriticalAnswer;
using Cells = std::array<std::uint16_t, 2000>;

// The high byte is the key's scan code and the low byte its character, as the BIOS returns them.
constexpr std::uint16_t kEnterWord = 0x1C0D, kEscWord = 0x011B;
// The English box: message 41 is 46 characters, so 48 columns wide from column 16.
constexpr int kLeft = 16, kWidth = 48;

// A test picks a DOS version, calls StartWindowing if a box should be possible, queues its key
// presses with AtEachWait and then makes a DOS call that fails. Afterwards waits_ holds the screen
// at each wait and Answers what the handler told DOS.
class CriticalErrorTest : public ScreenTest {
 protected:
  TempMachine machine_;

  void SetUp() override {
    ScreenTest::SetUp();
    // Drive A has to exist before Dos is called, because Dos empties drives[0].
    machine_.AddFloppy('A', {"disk1"});
    machine_.Write("disk1", "README.TXT", "hello");
    Dos(5, 0);
    // Cleared last, so that each test starts with no errors counted.
    CriticalErrorState = CriticalErrorStateRecord{};
  }

  // The DOS version (which resets the DOS layer), the drive emptied, the handler installed.
  void Dos(int major, int minor) {
    machine_.Configure([&](pc::machine::MachineConfig& m) {
      m.dos.major = static_cast<std::uint8_t>(major);
      m.dos.minor = static_cast<std::uint8_t>(minor);
      m.drives[0]->insertedDisk = -1;
    });
    // Detection has to follow Configure to see the new version, and the handler is installed after
    // it because Configure resets the DOS layer that holds it.
    DetectDosVersion();
    InstallCriticalErrorHandler();
  }

  void StartWindowing() {
    HardwareProfile.ColourAdapter = 1;
    // Comes after the adapter is set and before the test's snapshot. The cursor is then put at a
    // known place, so that a test can check that the box restores it.
    InitWindowing();
    FillDistinct();
    pc::bios::SetCursorPosition(3, 7);
  }

  // Each wait for a key records the screen and then does what the test wants.
  void AtEachWait(std::vector<std::function<void()>> actions) {
    // next_ and waits_ are not reset here, so a test that queues actions twice has to clear them
    // itself.
    actions_ = std::move(actions);
    pc::bios::SetKeySource({.wait =
                                [this](std::string_view) {
                                  // The picture is taken before the action runs, so it shows what
                                  // the user sees while being asked.
                                  waits_.push_back(Snapshot());
                                  // A wait that the test did not plan for ends the program with
                                  // code 124 instead of reading past the list or waiting for ever.
                                  if (next_ >= actions_.size()) pc::EndProgram(124);
                                  actions_[next_++]();
                                },
                            .poll = [] {}});
  }
  static std::function<void()> Press(std::uint16_t word) {
    return [word] { pc::bios::TypeKey(word); };
  }
  // The disk goes in before the key is typed, so the retry that the key triggers finds it.
  static std::function<void()> InsertDiskAndPress(std::uint16_t word) {
    return [word] {
      pc::machine::InsertDisk('A', 0);
      pc::bios::TypeKey(word);
    };
  }

  // Returns 0 or the DOS error code. The handle is closed on success, so repeated calls do not use
  // up handles.
  static std::uint16_t OpenReadme() {
    pc::dos::Handle h = 0;
    std::uint16_t error = pc::dos::OpenFile("A:\\README.TXT", pc::dos::kOpenRead, h);
    if (error == 0) pc::dos::CloseFile(h);
    return error;
  }

  // Reads the DOS layer's own log, so silent retries show up as well as answers given in the box.
  // The log grows until ClearCriticalEvents.
  static std::vector<CriticalAnswer> Answers() {
    std::vector<CriticalAnswer> answers;
    for (const auto& e : pc::dos::CriticalEvents()) answers.push_back(e.answer);
    return answers;
  }
  static std::vector<CriticalAnswer> Retries(std::size_t n) { return std::vector<CriticalAnswer>(n, CriticalAnswer::kRetry); }
  // A cell holds the character in its low byte and the attribute in its high byte, and a row is 80
  // cells.
  static std::string TextOf(const Cells& cells, int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) text += static_cast<char>(cells[static_cast<std::size_t>(row * 80 + c)] & 0xFF);
    return text;
  }
  static int AttrOf(const Cells& cells, int row, int column) { return cells[static_cast<std::size_t>(row * 80 + column)] >> 8; }

  std::vector<std::function<void()>> actions_;
  std::size_t next_ = 0;
  std::vector<Cells> waits_;
};

TEST_F(CriticalErrorTest, FourteenSilentRetriesThenTheBoxAndRetryWithTheDoorClosed) {
  StartWindowing();
  const Cells before = Snapshot();
  AtEachWait({InsertDiskAndPress(kEnterWord)});
  EXPECT_EQ(OpenReadme(), 0);

  ASSERT_EQ(waits_.size(), 1u) << "one box, at the fifteenth call";
  // Fourteen of these are silent; the fifteenth is the answer given by Enter in the box.
  std::vector<CriticalAnswer> expected = Retries(15);
  EXPECT_EQ(Answers(), expected);
  const Cells& box = waits_[0];
  EXPECT_EQ(TextOf(box, 10, kLeft, kWidth), "\xDA" + std::string(46, '\xC4') + "\xBF");
  EXPECT_EQ(TextOf(box, 11, kLeft, kWidth), "\xB3Please close drive A's door or check the disk.\xB3");
  // The second line is centred in the 46 inner columns: its 28 characters leave 9 blanks on each
  // side.
  EXPECT_EQ(TextOf(box, 12, kLeft, kWidth), "\xB3         To quit trying, press <Esc>.         \xB3");
  EXPECT_EQ(TextOf(box, 13, kLeft, kWidth), "\xC0" + std::string(46, '\xC4') + "\xD9");
  EXPECT_EQ(AttrOf(box, 11, kLeft + 1), 0x4F);
  // The shadow: the characters stay, the attributes become ShadowAttr's.
  for (int row = 11; row <= 13; ++row) {
    EXPECT_EQ(AttrOf(box, row, kLeft + kWidth), 0x07) << row;
    EXPECT_EQ(box[static_cast<std::size_t>(row * 80 + kLeft + kWidth)] & 0xFF, before[static_cast<std::size_t>(row * 80 + kLeft + kWidth)] & 0xFF);
  }
  // The shadow is the box moved one cell right and down. It therefore covers row 14 from column 17
  // to 64, and column 16 keeps its old attribute.
  for (int column = kLeft + 1; column <= kLeft + kWidth; ++column) EXPECT_EQ(AttrOf(box, 14, column), 0x07) << column;
  EXPECT_EQ(AttrOf(box, 14, kLeft), AttrOf(before, 14, kLeft));

  EXPECT_EQ(Snapshot(), before) << "the screen is put back cell for cell";
  EXPECT_EQ(BiosCursor(), std::make_pair(3, 7));
  EXPECT_EQ(CriticalErrorState.ConsecutiveErrorCount, 0);
  EXPECT_EQ(CriticalErrorState.CriticalErrorOccurred, 0) << "retry chosen in the box clears the flag";
  EXPECT_EQ(CriticalErrorState.LastErrorDrive, 0);
}

// DOS 5 accepts Fail as an answer, so Esc makes the open return an error and the program goes on.
// The flag stays set for the caller, while the count starts again.
TEST_F(CriticalErrorTest, EscFailsTheCallUnderDos5) {
  StartWindowing();
  AtEachWait({Press(kEscWord)});
  EXPECT_EQ(OpenReadme(), pc::dos::kNotReady);
  std::vector<CriticalAnswer> expected = Retries(14);
  expected.push_back(CriticalAnswer::kFail);
  EXPECT_EQ(Answers(), expected);
  EXPECT_EQ(CriticalErrorState.CriticalErrorOccurred, 1);
  EXPECT_EQ(CriticalErrorState.ConsecutiveErrorCount, 0);
}

TEST_F(CriticalErrorTest, AWriteProtectedDiskAsksTheSameWay) {
  machine_.Configure([](pc::machine::MachineConfig& m) {
    m.drives[0]->insertedDisk = 0;
    m.drives[0]->disks[0].writeProtected = true;
  });
  // Needed again because the Configure call above resets the DOS layer after SetUp had installed
  // the handler.
  InstallCriticalErrorHandler();
  StartWindowing();
  AtEachWait({Press(kEscWord)});
  pc::dos::Handle h = 0;
  EXPECT_EQ(pc::dos::CreateFile("A:\\NEW.TXT", 0, h), pc::dos::kWriteProtected);
  ASSERT_EQ(waits_.size(), 1u);
  EXPECT_EQ(TextOf(waits_[0], 11, kLeft + 1, 46), "Please close drive A's door or check the disk.");
  EXPECT_EQ(pc::dos::CriticalEvents().size(), 15u);
  // The failed call must not leave an empty file on the disk.
  EXPECT_FALSE(machine_.Exists("disk1", "NEW.TXT"));
}

TEST_F(CriticalErrorTest, EscEndsTheProgramUnderDos3WithoutTheExitHandlerAndWithInt1BBack) {
  Dos(3, 0);
  int saved = 0;
  // Set before InstallBreakHandlers, so that this is the handler it finds and has to put back.
  pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlBreak, [&] { ++saved; });
  InstallBreakHandlers();
  StartWindowing();
  AtEachWait({Press(kEscWord)});
  bool abortedByDos = false;
  int exitCode = -1;
  // With DOS 3.00, Esc answers Abort instead of Fail. DOS then ends the program, which arrives
  // here as an exception, so the open never returns.
  try {
    OpenReadme();
  } catch (const pc::ProgramEnd& end) {
    abortedByDos = end.abortedByDos;
    exitCode = end.exitCode;
  }
  EXPECT_TRUE(abortedByDos);
  EXPECT_EQ(exitCode, pc::dos::kCriticalAbortExitCode);
  EXPECT_EQ(pc::dos::CriticalEvents().back().answer, CriticalAnswer::kAbort);
  // The program has already ended here. If the engine's own break handler were still in place, the
  // key would not reach the counter.
  pc::bios::TypeKey(pc::bios::kCtrlBreakWord);
  EXPECT_EQ(saved, 1) << "INT 1Bh points at what start-up found";
}

TEST_F(CriticalErrorTest, AnErrorThatIsNoDiskErrorShowsTheBuiltInLine) {
  StartWindowing();
  AtEachWait({Press(kEnterWord)});
  // With 14 errors already counted, the direct call below is the fifteenth and opens the box at
  // once.
  CriticalErrorState.ConsecutiveErrorCount = 14;
  // Bit 7 of AH marks an error that does not come from a disk, so the drive number means nothing
  // and the text names no drive.
  EXPECT_EQ(CriticalErrorHandler({.ah = 0x80, .drive = 0}), CriticalAnswer::kRetry);
  ASSERT_EQ(waits_.size(), 1u);
  // "occured" is how the system spells it.
  EXPECT_EQ(TextOf(waits_[0], 11, kLeft + 1, 46), "          A DOS critical error has occured    ");
}

TEST_F(CriticalErrorTest, WithoutShadowsOnlyTheBoxChanges) {
  StartWindowing();
  // Switched off after the windowing has started, so the handler has to respect the setting as it
  // is when the box is drawn.
  Screen.ShadowsOn = 0;
  const Cells before = Snapshot();
  AtEachWait({Press(kEscWord)});
  OpenReadme();
  ASSERT_EQ(waits_.size(), 1u);
  for (int p = 0; p < 2000; ++p) {
    const int row = p / 80, column = p % 80;
    // Rows 10 to 13 and columns 16 to 63. The cells that a shadow would darken, column 64 and row
    // 14, count as outside and must not change.
    const bool inBox = row >= 10 && row <= 13 && column >= kLeft && column < kLeft + kWidth;
    if (!inBox) ASSERT_EQ(waits_[0][static_cast<std::size_t>(p)], before[static_cast<std::size_t>(p)]) << row << "," << column;
  }
}

TEST_F(CriticalErrorTest, BetaModeShowsTheExtendedErrorInsideTheBoxFirst) {
  struct Case {
    const char* what;
    bool faultyFile;  // a read that fails (general failure) instead of an empty drive
    const char* line;
  } cases[] = {
      {"drive not ready", false, "     Code: 15h   Class: 09h  Action: 04h  Locu"},
      {"general failure", true, "     Code: 1Fh   Class: 0Dh  Action: 04h  Locu"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty drive and a zero count; the faulty-file case then puts the
    // disk back in and installs the handler once more.
    Dos(5, 0);
    CriticalErrorState = CriticalErrorStateRecord{};
    if (c.faultyFile) {
      machine_.Configure([](pc::machine::MachineConfig& m) {
        m.drives[0]->insertedDisk = 0;
        m.drives[0]->faults.failRead = {"\\README.TXT"};
      });
      InstallCriticalErrorHandler();
    }
    StartWindowing();
    RunSettings.BetaTestMode = 1;
    // The recorded screens and the action index belong to the fixture and would otherwise carry
    // over from the first case.
    waits_.clear();
    next_ = 0;
    // The first key dismisses the diagnostic lines and the second answers the real question, so
    // one error gives two waits.
    AtEachWait({Press(kEnterWord), Press(kEscWord)});
    if (c.faultyFile) {
      pc::dos::Handle h = 0;
      // Opening works because the fault is limited to reads; the critical error comes from
      // ReadFile.
      ASSERT_EQ(pc::dos::OpenFile("A:\\README.TXT", pc::dos::kOpenRead, h), 0) << c.what;
      std::array<std::uint8_t, 8> buffer{};
      std::size_t done = 0;
      pc::dos::ReadFile(h, buffer, done);
      pc::dos::CloseFile(h);
    } else {
      OpenReadme();
    }
    ASSERT_EQ(waits_.size(), 2u) << c.what;
    // The diagnostic lines are cut at the box's inner edge.
    EXPECT_EQ(TextOf(waits_[0], 11, kLeft, kWidth), std::string("\xB3") + c.line + "\xB3") << c.what;
    // The text stops after 46 characters, in the middle of a word, and the right border stays
    // whole.
    EXPECT_EQ(TextOf(waits_[0], 12, kLeft, kWidth), "\xB3    Diagnostic for beta testers only, Press an\xB3") << c.what;
    // Then the usual box, with nothing of the longer lines left over.
    EXPECT_EQ(TextOf(waits_[1], 11, kLeft, kWidth), "\xB3Please close drive A's door or check the disk.\xB3") << c.what;
    EXPECT_EQ(TextOf(waits_[1], 12, kLeft, kWidth), "\xB3         To quit trying, press <Esc>.         \xB3") << c.what;
  }
}

TEST_F(CriticalErrorTest, ABriefFaultIsRetriedSilentlyAndTheCountCarriesOver) {
  machine_.Configure([](pc::machine::MachineConfig& m) {
    m.drives[0]->insertedDisk = 0;
    m.drives[0]->faults.notReady = true;
    // The drive fails ten times and then works, which is below the fifteen calls that bring up the
    // box.
    m.drives[0]->faults.readyAfter = 10;
  });
  machine_.AddFloppy('B', {"disk2"});
  // The new drive is emptied in a second step, since its entry exists only after AddFloppy.
  machine_.Configure([](pc::machine::MachineConfig& m) { m.drives[1]->insertedDisk = -1; });
  InstallCriticalErrorHandler();
  StartWindowing();
  AtEachWait({Press(kEscWord)});
  EXPECT_EQ(OpenReadme(), 0);
  EXPECT_TRUE(waits_.empty());
  EXPECT_EQ(Answers(), Retries(10));
  // Silent retries leave the flag set even though the open succeeded; a retry chosen in the box
  // would clear it.
  EXPECT_EQ(CriticalErrorState.CriticalErrorOccurred, 1);
  EXPECT_EQ(CriticalErrorState.ConsecutiveErrorCount, 10) << "a success does not reset the count";

  // Emptying the log makes the size below count drive B's calls alone. Ten carried over and five
  // new ones make fifteen.
  pc::dos::ClearCriticalEvents();
  pc::dos::FindData found;
  EXPECT_EQ(pc::dos::FindFirst("B:\\*.*", 0, found), pc::dos::kNotReady);
  ASSERT_EQ(waits_.size(), 1u);
  EXPECT_EQ(Answers().size(), 5u) << "the box comes at the fifth call of the lasting fault";
  EXPECT_EQ(TextOf(waits_[0], 11, kLeft + 1, 46), "Please close drive B's door or check the disk.");
}

// The answer without a box depends on the DOS version: 3.10 and 5.00 get Fail, 2.11 and 3.00 get
// Ignore. The open reports drive not ready in both cases.
TEST_F(CriticalErrorTest, WithoutABoxTheFifteenthCallFailsOrIgnoresAndTheCountStartsAgain) {
  struct Case {
    const char* what;
    int major, minor;
    bool windowing;
    std::uint8_t popup;
    CriticalAnswer answer;
  } cases[] = {
      {"popup off, DOS 5.00", 5, 0, true, 0, CriticalAnswer::kFail},
      {"popup off, DOS 3.00", 3, 0, true, 0, CriticalAnswer::kIgnore},
      {"popup off, DOS 3.10", 3, 10, true, 0, CriticalAnswer::kFail},
      {"before the windowing, DOS 5.00", 5, 0, false, 1, CriticalAnswer::kFail},
      {"before the windowing, DOS 2.11", 2, 11, false, 1, CriticalAnswer::kIgnore},
  };
  for (const Case& c : cases) {
    Reset();
    // Wipes what an earlier case's windowing prepared, so that the cases without windowing really
    // have no box to show.
    CriticalErrorPopup = CriticalErrorPopupRecord{};
    Dos(c.major, c.minor);
    CriticalErrorState = CriticalErrorStateRecord{};
    if (c.windowing) StartWindowing();
    SetCriticalErrorPopup(c.popup);
    AtEachWait({});  // a wait for a key would end the run
    // The second round proves that the count went back to 0: it again takes fourteen retries
    // before the final answer.
    for (int round = 0; round < 2; ++round) {
      pc::dos::ClearCriticalEvents();
      // A result of -1 means that the code ran to its end without ending the program.
      EXPECT_EQ(ExitCodeOf([] { EXPECT_EQ(OpenReadme(), pc::dos::kNotReady); }), -1) << c.what;
      std::vector<CriticalAnswer> expected = Retries(14);
      expected.push_back(c.answer);
      EXPECT_EQ(Answers(), expected) << c.what << " round " << round;
      EXPECT_EQ(CriticalErrorState.ConsecutiveErrorCount, 0) << c.what;
      EXPECT_EQ(CriticalErrorState.CriticalErrorOccurred, 1) << c.what;
    }
    EXPECT_TRUE(waits_.empty()) << c.what;
  }
}

TEST_F(CriticalErrorTest, ALongTranslationGivesABoxOfAtMostTheScreenWidth) {
  std::vector<language_test::Lines> messages = language_test::English();
  // Guards the index used below and stops the test if the message table is shorter than expected.
  ASSERT_GT(messages.size(), 206u);
  messages[41] = {"Bitte schliessen Sie die Klappe von Laufwerk %1 oder pruefen Sie die Diskette, "
                  "die darin liegt, sehr sorgfaeltig."};
  // Loaded before StartWindowing, because the box's text and size are worked out there from the
  // current messages.
  ASSERT_EQ(language_test::LoadFromMemory(language_test::MakeModule(messages)), 0);
  StartWindowing();
  EXPECT_EQ(CriticalErrorPopup.Width, 80);
  EXPECT_EQ(CriticalErrorPopup.Left, 0);
  // Two of the 80 columns are borders, so the text is cut to 78 characters.
  EXPECT_EQ(CriticalErrorPopup.DoorText.size(), 78u);
  const Cells before = Snapshot();
  // A box this wide leaves no column for the shadow at its right: column 80 does not exist. The
  // count must stay the same, which shows that no write was attempted there.
  const std::uint64_t clipped = pc::bios::Video().clippedWrites;
  AtEachWait({InsertDiskAndPress(kEnterWord)});
  EXPECT_EQ(OpenReadme(), 0);
  ASSERT_EQ(waits_.size(), 1u);
  // The drive letter replaces %1, and the 50 cells are the left border and the first 49
  // characters.
  EXPECT_EQ(TextOf(waits_[0], 11, 0, 50), "\xB3" "Bitte schliessen Sie die Klappe von Laufwerk A od");
  EXPECT_EQ(waits_[0][11 * 80 + 79] & 0xFF, 0xB3);
  EXPECT_EQ(pc::bios::Video().clippedWrites, clipped);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CriticalErrorTest, BreakKeysDoNothingAndTheExitHandlerPutsInt1BBack) {
  int ctrlBreaks = 0;
  // Counts the presses that reach the handler from before start-up: none while the engine's own is
  // installed, one after ExitCleanup.
  pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlBreak, [&] { ++ctrlBreaks; });
  InstallBreakHandlers();
  EXPECT_EQ(ExitCodeOf([] {
              pc::bios::TypeKey(pc::bios::kCtrlCWord);
              pc::bios::TypeKey(pc::bios::kCtrlBreakWord);
            }),
            -1);
  // The keys must be swallowed completely; a word left in the buffer would be taken as the answer
  // to a later prompt.
  EXPECT_EQ(pc::bios::TypeAheadCount(), 0u);
  EXPECT_EQ(ctrlBreaks, 0);

  ExitCleanup();
  pc::bios::TypeKey(pc::bios::kCtrlBreakWord);
  EXPECT_EQ(ctrlBreaks, 1);
  EXPECT_EQ(ExitCodeOf([] { pc::bios::TypeKey(pc::bios::kCtrlCWord); }), -1) << "DOS puts INT 23h back itself";
}

}  // namespace
}  // namespace meridune

// The main screen, the start of the windowing on each adapter, and the screen at exit.
#include "meridune/screen/main_screen.h"

#include "meridune/screen/screen_setters.h"
#include "meridune/screen/screen_start.h"
#include "platform/bios/cp437.h"
#include "platform/bios/ports.h"
#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

// The screen's characters as 25 lines of UTF-8.
std::string Render() {
  // Each cell's low byte is the character; the attribute in the high byte is left out, so colours
  // need checks of their own.
  std::string out;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c)
      pc::bios::AppendUtf8(out, pc::bios::Cp437ToUnicode(static_cast<std::uint8_t>(pc::bios::ReadCell(r * 80 + c))));
    out += '\n';
  }
  return out;
}

// The fill is a string because a frame character takes several bytes in UTF-8. The default inner
// width of 78 plus one character at each side makes a full row of 80.
std::string Row(const std::string& left, const std::string& fill, const std::string& right, int inner = 78) {
  std::string row = left;
  for (int i = 0; i < inner; ++i) row += fill;
  return row + right + "\n";
}

TEST_F(ScreenTest, DefaultMainScreen) {
  // Moved away from the corner so that the 0,0 read below must come from DrawMainScreen.
  pc::bios::SetCursorPosition(10, 10);
  DrawMainScreen();
  for (int p = 0; p < 2000; ++p) ASSERT_EQ(pc::bios::ReadCell(p), 0x1720) << p;
  EXPECT_EQ(BiosCursor(), std::make_pair(0, 0));
  EXPECT_TRUE(ScreenRunState.ScreenDrawn);
}

TEST_F(ScreenTest, DoubleFrameWithTitlesGolden) {
  Screen.MainBorderStyle = kFrameDouble;
  Screen.TopLineText = "Brimhollow Setup";
  Screen.BottomLineText = "F1 Help";
  DrawMainScreen();
  // The longest line has 11 characters; a blank and a frame at each side make the box 15 wide, and
  // (80 - 15) / 2 puts it at column 32. Three lines and two frame rows make 5 rows, from row (25 -
  // 5) / 2 = 10 to row 14.
  OpenBox(-1, -1, {".cWelcome", "", "Press a key"}, Screen.PopupAttr);
  const std::string blank = Row("║", " ", "║");
  std::string nineBlank;
  for (int i = 0; i < 9; ++i) nineBlank += blank;
  const std::string box = "║" + std::string(31, ' ');
  const std::string rest = std::string(32, ' ') + "║\n";
  const std::string expected =
      "╔═══════════════════════════════Brimhollow Setup═══════════════════════════════╗\n" + nineBlank +
      box + "┌─────────────┐" + rest +
      box + "│   Welcome   │" + rest +
      box + "│             │" + rest +
      box + "│ Press a key │" + rest +
      box + "└─────────────┘" + rest + nineBlank +
      "╚═══════════════════════════════════F1 Help════════════════════════════════════╝\n";
  EXPECT_EQ(Render(), expected);
  EXPECT_EQ(Attr(0, 0), 0x17);
  // The title has 16 characters and starts at (80 - 16) / 2 = 32, so column 47 is its last and
  // column 48 has the frame's colours again. The 7 characters at the bottom start at column 36.
  EXPECT_EQ(Attr(0, 32), 0x7F);
  EXPECT_EQ(Attr(0, 48), 0x17);
  EXPECT_EQ(Attr(24, 36), 0x7F);
  EXPECT_EQ(Attr(12, 40), 0x3F);
  EXPECT_EQ(Attr(15, 33), 0x07) << "shadow row";
  EXPECT_EQ(BiosCursor(), std::make_pair(1, 1)) << "1,1 inside the frame";
}

TEST_F(ScreenTest, FrameOffLeavesNoFrameCharacters) {
  Screen.TopLineText = "Top";
  DrawMainScreen();
  // The setter redraws the screen at once: the frame is read back without another DrawMainScreen.
  SetMainBorderStyle("SINGLE");
  EXPECT_EQ(Char(0, 0), 0xDA);
  EXPECT_EQ(Char(24, 79), 0xD9);
  EXPECT_EQ(Char(12, 0), 0xB3);
  EXPECT_EQ(Char(0, 5), 0xC4);
  SetMainBorderStyle("none");
  // The title starts at (80 - 3) / 2 = 38, so 38 blanks, 3 letters and 39 blanks fill the 80
  // columns.
  std::string expected = Row(std::string(38, ' ') + "Top", " ", "", 39);
  for (int r = 1; r < 25; ++r) expected += std::string(80, ' ') + "\n";
  EXPECT_EQ(Render(), expected);
  // Cells 38 to 40 hold the title, which has its own colours; all the others must have lost any
  // trace of the frame.
  for (int p = 0; p < 2000; ++p)
    if (p < 38 || p > 40) {
      ASSERT_EQ(pc::bios::ReadCell(p) >> 8, 0x17) << p;
    }
}

TEST_F(ScreenTest, StartOnEachAdapter) {
  const struct {
    const char* what;
    const char* adapter;
    std::uint8_t colourAdapter, isCga, forceMono;
    std::uint16_t segment, screen, bottom, top, attention, popup, shadow, monoMenu;
  } cases[] = {
      {"VGA", "VGA", 1, 0, 0, 0xB800, 0x1700, 0x7F00, 0x7F00, 0x4F00, 0x3F00, 0x0700, 0x0700},
      {"VGA with -M", "VGA", 1, 0, 1, 0xB800, 0x0F00, 0x0F00, 0x0700, 0x0F00, 0x0F00, 0x0700, 0x0700},
      {"MDA", "MDA", 0, 0, 0, 0xB000, 0x0F00, 0x0F00, 0x0700, 0x0F00, 0x0F00, 0x0700, 0x0700},
      {"CGA", "CGA", 1, 1, 0, 0xB800, 0x1700, 0x7F00, 0x7F00, 0x4F00, 0x3F00, 0x0700, 0x0700},
  };
  for (const auto& c : cases) {
    Reset(c.adapter);
    // Set after Reset and before InitWindowing, which chooses the colours by them: the same VGA
    // gets the monochrome set with -M, yet stays at segment B800h.
    HardwareProfile.ColourAdapter = c.colourAdapter;
    HardwareProfile.IsCga = c.isCga;
    RunSettings.ForceMonochrome = c.forceMono;
    Screen.ShadowAttr = 0x8700;  // to see the CGA's blink bit go
    Screen.MonoMenuAttr = 0x8700;
    InitWindowing();
    const bool cga = c.isCga != 0;
    EXPECT_EQ(ScreenRunState.VideoSegment, c.segment) << c.what;
    EXPECT_EQ(Screen.ScreenAttr, c.screen) << c.what;
    EXPECT_EQ(Screen.BottomLineAttr, c.bottom) << c.what;
    EXPECT_EQ(Screen.TopLineAttr, c.top) << c.what;
    EXPECT_EQ(Screen.AttentionAttr, c.attention) << c.what;
    EXPECT_EQ(Screen.PopupAttr, c.popup) << c.what;
    // Only the CGA loses the top bit, 0x8700 becoming 0x0700; on the other adapters the value
    // passes through as it was set.
    EXPECT_EQ(Screen.ShadowAttr, cga ? 0x0700 : 0x8700) << c.what;
    EXPECT_EQ(Screen.MonoMenuAttr, 0x8700) << c.what << ": never touched";
    EXPECT_EQ(HardwareProfile.ColourAdapter, c.forceMono ? 0 : c.colourAdapter) << c.what;
    EXPECT_TRUE(WindowingUp) << c.what;
    // The expected attribute already stands in the high byte, so adding a blank gives the whole
    // cell, such as 0x1720.
    EXPECT_EQ(Cell(12, 40), 0x20 | c.screen) << c.what;
    if (cga) {
      EXPECT_EQ(pc::bios::ReadBiosDataByte(0x65) & 0x20, 0) << "blink off through port 3D8h";
    } else if (std::string(c.adapter) == "VGA") {
      EXPECT_FALSE(pc::bios::Video().blink) << c.what;
    }
  }
}

TEST_F(ScreenTest, StartPreparesTheCriticalErrorPopup) {
  InitWindowing();
  const CriticalErrorPopupRecord& p = CriticalErrorPopup;
  EXPECT_EQ(p.DoorText, "Please close drive %'s door or check the disk.");
  // "Please close drive " has 19 characters, so index 19 is the % that stands for the drive
  // letter. Changing the text moves this index.
  EXPECT_EQ(p.LetterIndex, 19);
  EXPECT_EQ(p.EscapeText, "         To quit trying, press <Esc>.");
  // The door text's 46 characters and 2 more make 48, and (80 - 48) / 2 = 16 is the left column.
  // The 9 blanks before the Esc text centre its 28 characters in the same 46.
  EXPECT_EQ(p.Width, 48);
  EXPECT_EQ(p.Left, 16);
}

TEST_F(ScreenTest, ExitPutsBackTheDosScreen) {
  pc::machine::OverrideSetting("hardware", "dos_screen", "C:\\>INSTALL\n");
  pc::machine::OverrideSetting("hardware", "dos_screen_cursor", "3,0");
  Reset();
  // Taken after Reset has put up the DOS screen and before InitWindowing draws over it.
  std::string dos = Render();
  pc::bios::SetCursorShape(0x20, 0);  // the DOS cursor was hidden
  SetCursorVisible(false);
  InitWindowing();
  EXPECT_EQ(Text(0, 0, 11), std::string(11, ' ')) << "the main screen is up";
  SetCursorVisible(false);
  RestoreScreenAtExit();
  EXPECT_EQ(Render(), dos) << "also without the stray characters of the ANSI probe";
  EXPECT_EQ(BiosCursor(), std::make_pair(3, 0));
  EXPECT_TRUE(pc::bios::CursorVisible());
  EXPECT_TRUE(pc::bios::Video().blink);
  EXPECT_FALSE(WindowingUp);
}

TEST_F(ScreenTest, ExitClearsTheScreenWhenAsked) {
  Screen.MainBorderStyle = kFrameSingle;
  InitWindowing();
  ScreenRunState.ClearScreenOnExit = true;
  RestoreScreenAtExit();
  for (int p = 0; p < 2000; ++p) ASSERT_EQ(pc::bios::ReadCell(p), 0x0720) << p;
  EXPECT_EQ(BiosCursor(), std::make_pair(0, 0)) << "the top-left corner, frame or not";
  EXPECT_TRUE(pc::bios::CursorVisible());
}

TEST_F(ScreenTest, ExitBeforeTheWindowingLeavesTheScreen) {
  pc::machine::OverrideSetting("hardware", "dos_screen", "C:\\>INSTALL -V\n");
  Reset();
  std::string dos = Render();
  SetCursorVisible(false);
  // InitWindowing was not called, so there is no saved screen to put back: the text must stay as
  // it is and only the cursor comes on.
  ExitCleanup();
  EXPECT_EQ(Render(), dos);
  EXPECT_TRUE(pc::bios::CursorVisible());
}

TEST_F(ScreenTest, DelayedDrawLeavesTheDosScreenUp) {
  pc::machine::OverrideSetting("hardware", "dos_screen", "C:\\>INSTALL\n");
  Reset();
  CompilerState.DelayScreenDraw = true;
  InitWindowing();
  EXPECT_FALSE(ScreenRunState.ScreenDrawn);
  // Only the six characters of the ANSI probe are written over the DOS screen.
  EXPECT_EQ(Text(0, 0, 11), "\x1B[9;9HSTALL");
  // Column 8 lies in the "STALL" that is left of INSTALL, as the probe covered just "C:\>IN"; the
  // DOS colours are still there.
  EXPECT_EQ(Attr(0, 8), 0x07);
}

TEST_F(ScreenTest, AnsiProbe) {
  // A loaded driver takes the probe's sequence as a cursor move, while without one its characters
  // are printed as text.
  for (bool ansi : {false, true}) {
    pc::machine::OverrideSetting("hardware", "ansi_driver", ansi ? "true" : "false");
    Reset();
    DetectAnsiDriver();
    EXPECT_EQ(HardwareProfile.AnsiLoaded, ansi ? 1 : 0);
  }
}

}  // namespace
}  // namespace meridune

/*
 * Tests the text screen: what the adapters answer, writing and scrolling cells, console output
 * with and without the ANSI driver, blinking and the cursor. A cell is a word with the attribute
 * in the high byte and the character in the low byte, at index row * 80 + column, from 0 to 1999.
 * The cursor is checked through BIOS data word 50h, row in the high byte, so 0104h is row 1,
 * column 4. Hardware settings are changed first and take effect at the reset that follows.
 */
#include "platform/bios/video.h"

#include <gtest/gtest.h>

#include "platform/bios/ports.h"
#include "platform/dos/console.h"
#include "platform/machine/settings.h"

namespace {
namespace bios = pc::bios;

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing comes before the reset, or the screen would start with the adapter that an earlier
    // test had set.
    pc::machine::ClearSettings();
    bios::ResetVideo();
    pc::dos::ResetConsole();
    pc::dos::SetConsoleSink([](std::string_view) {});
  }
  void TearDown() override {
    pc::dos::SetConsoleSink({});
    pc::machine::ClearSettings();
  }
  static std::string RowText(int row, int from, int count) {
    std::string out;
    for (int c = from; c < from + count; ++c) out += static_cast<char>(bios::ReadCell(row * 80 + c));
    return out;
  }
};

TEST_F(VideoTest, AdapterDecidesSegmentPortModeAndCursorShape) {
  const struct {
    const char* name;
    uint16_t segment, port;
    uint8_t mode, start, end;
  } cases[] = {
      {"VGA", 0xB800, 0x3D4, 3, 6, 7},     {"CGA", 0xB800, 0x3D4, 3, 6, 7},
      {"MDA", 0xB000, 0x3B4, 7, 11, 12},   {"HGC+", 0xB000, 0x3B4, 7, 11, 12},
      {"incolor", 0xB000, 0x3B4, 7, 11, 12},
  };
  for (const auto& c : cases) {
    pc::machine::OverrideSetting("hardware", "video", c.name);
    bios::ResetVideo();
    EXPECT_EQ(bios::VideoSegment(), c.segment) << c.name;
    EXPECT_EQ(bios::ReadBiosDataWord(0x63), c.port) << c.name;
    EXPECT_EQ(bios::ReadBiosDataByte(0x49), c.mode) << c.name;
    uint8_t start = 0, end = 0;
    bios::GetCursorPosition(nullptr, nullptr, &start, &end);
    EXPECT_EQ(start, c.start) << c.name;
    EXPECT_EQ(end, c.end) << c.name;
  }
}

TEST_F(VideoTest, DetectionAnswersFollowTheAdapter) {
  const struct {
    const char* name;
    bool hasCombination;
    uint8_t code, egaBh;
  } cases[] = {
      {"VGA", true, 0x08, 0}, {"MCGA", true, 0x0C, 0x10}, {"PGA", true, 0x06, 0}, {"EGA", false, 0, 0},
      {"CGA", false, 0, 0x10}, {"MDA", false, 0, 0x10},
  };
  for (const auto& c : cases) {
    pc::machine::OverrideSetting("hardware", "video", c.name);
    bios::ResetVideo();
    uint8_t code = 0;
    EXPECT_EQ(bios::DisplayCombination(&code), c.hasCombination) << c.name;
    if (c.hasCombination) {
      EXPECT_EQ(code, c.code) << c.name;
    }
    // The 10h passed in is expected back for MCGA, CGA and MDA; VGA, EGA and PGA answer 0.
    EXPECT_EQ(bios::EgaInformation(0x10), c.egaBh) << c.name;
  }
}

TEST_F(VideoTest, HerculesStatusBitFollowsRetraceAndNamesTheModel) {
  const struct {
    const char* name;
    bool toggles;
    uint8_t model;
  } cases[] = {{"MDA", false, 0}, {"HGC", true, 0x00}, {"HGCPLUS", true, 0x10}, {"INCOLOR", true, 0x50}};
  for (const auto& c : cases) {
    pc::machine::OverrideSetting("hardware", "video", c.name);
    bios::ResetVideo();
    // Where the status bit toggles, two reads in a row differ in bit 7 and their XOR has 80h set.
    // Bits 4 to 6 name the model, for example 50h for INCOLOR.
    uint8_t first = bios::ReadPort(0x3BA), second = bios::ReadPort(0x3BA);
    EXPECT_EQ((first ^ second) & 0x80, c.toggles ? 0x80 : 0) << c.name;
    EXPECT_EQ(second & 0x70, c.model) << c.name;
  }
}

TEST_F(VideoTest, EveryWriteIsClippedToTheScreen) {
  bios::SetCursorPosition(24, 75);
  // Cells 1995 to 2004 are asked for, but the screen ends at 1999, so the other five writes are
  // dropped and counted.
  bios::WriteCharAttr('x', 0x1F, 10);  // five cells fit
  EXPECT_EQ(bios::ReadCell(1999), 0x1F78);
  EXPECT_EQ(bios::Video().clippedWrites, 5u);
  bios::WriteCell(-1, 0x4141);
  bios::WriteCell(2000, 0x4141);
  const uint16_t run[3] = {0x0741, 0x0742, 0x0743};
  // The first two words go to 1998 and 1999 and the third falls off the end; with the writes to -1
  // and 2000 the count rises from 5 to 8.
  bios::WriteCells(1998, run);
  EXPECT_EQ(bios::Video().clippedWrites, 8u);
  EXPECT_EQ(bios::ReadCell(1998), 0x0741);
  bios::SetCursorPosition(40, 100);  // the cursor stays on the screen too
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x184F);
}

TEST_F(VideoTest, WriteCharAttrLeavesTheCursorAndWriteCharKeepsAttributes) {
  bios::SetCursorPosition(2, 78);
  bios::WriteCharAttr('a', 0x4E, 3);  // wraps linearly onto row 3
  EXPECT_EQ(bios::ReadCell(3 * 80), 0x4E61);
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x024E);
  bios::WriteChar('b', 1);
  EXPECT_EQ(bios::ReadCharAttr(), 0x4E62);
}

TEST_F(VideoTest, ScrollMovesTheWindowAndFillsWithTheAttribute) {
  for (int r = 0; r < 25; ++r) bios::WriteCell(r * 80 + 5, static_cast<uint16_t>(0x0700 | ('A' + r)));
  // The arguments are lines, fill attribute, top, left, bottom and right. In column 5, rows 1 to 4
  // hold B, C, D, E and become D, E and two blanks.
  bios::ScrollUp(2, 0x1F, 1, 5, 4, 5);
  EXPECT_EQ(bios::ReadCell(80 + 5) & 0xFF, 'D');
  EXPECT_EQ(bios::ReadCell(3 * 80 + 5), 0x1F20);
  EXPECT_EQ(bios::ReadCell(5 * 80 + 5) & 0xFF, 'F');  // outside the window
  // Rows 0 and 1 now hold A and D: A moves down over D, and row 0 is filled.
  bios::ScrollDown(1, 0x2F, 0, 5, 1, 5);
  EXPECT_EQ(bios::ReadCell(5), 0x2F20);
  EXPECT_EQ(bios::ReadCell(80 + 5) & 0xFF, 'A');
  bios::ScrollUp(0, 0x30, 0, 0, 24, 79);  // 0 lines blanks the window
  EXPECT_EQ(bios::ReadCell(1234), 0x3020);
}

TEST_F(VideoTest, ConsoleTypesLikeDos) {
  bios::WriteCell(0, 0x1F00 | 'z');  // the teletype keeps a cell's attribute
  // The backspace puts the cursor back on c, which X overwrites; the tab goes from column 3 to
  // column 8, and the bell does not move the cursor.
  pc::dos::ConsoleWrite("abc\bX\tT\r\nline\x07");
  EXPECT_EQ(RowText(0, 0, 9), "abX     T");
  EXPECT_EQ(bios::ReadCell(0), 0x1F61);
  EXPECT_EQ(RowText(1, 0, 4), "line");
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x0104);
  // Column 80 wraps; the bottom row scrolls up, the new row taking the attribute of the cursor's cell.
  bios::WriteCell(24 * 80, 0x2F20);
  // The 2 lands in column 79, the cursor wraps past row 24 and the screen scrolls: 12 moves to row
  // 23 and line to row 0. The cursor's cell is then 24 * 80, whose attribute 2Fh fills the new
  // row.
  bios::SetCursorPosition(24, 78);
  pc::dos::ConsoleWrite("12");
  EXPECT_EQ(RowText(23, 78, 2), "12");
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x1800);
  EXPECT_EQ(bios::ReadCell(24 * 80 + 5), 0x2F20);
  EXPECT_EQ(RowText(0, 0, 4), "line");
}

TEST_F(VideoTest, ConsoleWritesAreNotScreenDrawing) {
  uint64_t before = bios::Video().lastCellWriteGeneration;
  pc::dos::ConsoleWrite("hello\r\n");
  EXPECT_EQ(bios::Video().lastCellWriteGeneration, before);
  bios::WriteCell(0, 0x0741);
  EXPECT_EQ(bios::Video().lastCellWriteGeneration, bios::Video().generation);
}

TEST_F(VideoTest, AnsiDriverMovesTheCursorOtherwiseEscIsAGlyph) {
  pc::dos::ConsoleWrite("\x1b[9;9H");
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x0006);
  EXPECT_EQ(RowText(0, 0, 6), "\x1b[9;9H");

  pc::machine::OverrideSetting("hardware", "ansi_driver", "true");
  bios::ResetVideo();
  pc::dos::ResetConsole();
  pc::dos::ConsoleWrite("\x1b[9;9H");
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x0808);
  // 44 is a blue background, 1 in PC numbering, and 31 with bold is red 4 plus 8, together 1Ch.
  // Positions count from 1, so 2;3 is row 1, column 2; after C the cursor is in column 3 and moves
  // up to row 0 for D. Code 7 is reverse video, 70h.
  pc::dos::ConsoleWrite("\x1b[1;44;31mA\x1b[0mB\x1b[2;3fC\x1b[AD\x1b[7mE");
  EXPECT_EQ(bios::ReadCell(8 * 80 + 8), 0x1C41);  // bright red on blue: PC colours, not ANSI's
  EXPECT_EQ(bios::ReadCell(8 * 80 + 9), 0x0742);
  EXPECT_EQ(bios::ReadCell(1 * 80 + 2), 0x0743);
  EXPECT_EQ(bios::ReadCell(0 * 80 + 3), 0x0744);
  EXPECT_EQ(bios::ReadCell(0 * 80 + 4), 0x7045);
  // Reverse video is still on, so the screen is cleared to blanks with 70h, and the cursor goes to
  // the top left.
  pc::dos::ConsoleWrite("\x1b[2J");
  EXPECT_EQ(bios::ReadCell(0), 0x7020);
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x0000);
  pc::dos::ConsoleWrite("\x1bx");  // not a sequence: both bytes are drawn
  EXPECT_EQ(RowText(0, 0, 2), "\x1bx");
}

TEST_F(VideoTest, BlinkSwitchByAdapter) {
  const struct {
    const char* name;
    bool biosSwitches, portSwitches;
  } cases[] = {{"VGA", true, false}, {"EGA", true, false}, {"CGA", false, true}, {"MDA", false, false}};
  for (const auto& c : cases) {
    pc::machine::OverrideSetting("hardware", "video", c.name);
    bios::ResetVideo();
    bios::SetBlinkIntensity(false);
    EXPECT_EQ(bios::Video().blink, !c.biosSwitches) << c.name;
    // The reset turns blinking on again, so the port is tested apart from the BIOS call. Value 09h
    // has the blink bit, 20h, clear; where the port does not switch, byte 65h stays 29h.
    bios::ResetVideo();
    bios::WritePort(0x3D8, 0x09);
    EXPECT_EQ(bios::Video().blink, !c.portSwitches) << c.name;
    EXPECT_EQ(bios::ReadBiosDataByte(0x65), c.portSwitches ? 0x09 : 0x29) << c.name;
  }
}

TEST_F(VideoTest, DosScreenFromTheMachine) {
  // The text is converted to CP437, so the corners become C9h and BBh. The attribute covers just
  // the typed characters: cell 83, behind the second line, stays 0720h. The two line ends leave
  // the cursor at row 2, column 0, unless a position is set.
  pc::machine::OverrideSetting("hardware", "dos_screen", "C:\\>dir\n╔═╗\n");
  pc::machine::OverrideSetting("hardware", "dos_screen_attribute", "1E");
  bios::ResetVideo();
  EXPECT_EQ(bios::ReadCell(0), 0x1E43);
  EXPECT_EQ(bios::ReadCell(80), 0x1EC9);
  EXPECT_EQ(bios::ReadCell(82), 0x1EBB);
  EXPECT_EQ(bios::ReadCell(83), 0x0720);
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x0200);
  pc::machine::OverrideSetting("hardware", "dos_screen_cursor", "5,3");
  bios::ResetVideo();
  EXPECT_EQ(bios::ReadBiosDataWord(0x50), 0x0503);
}

TEST_F(VideoTest, CursorShapeHidesWithBit5) {
  bios::SetCursorShape(0x20, 0x00);
  EXPECT_FALSE(bios::CursorVisible());
  EXPECT_EQ(bios::ReadBiosDataWord(0x60), 0x2000);
  bios::SetCursorShape(0x06, 0x07);
  EXPECT_TRUE(bios::CursorVisible());
}

}  // namespace

// The PC's text screen as the BIOS and the video hardware give it to the programs: 2000 cells of
// character and attribute (80 x 25, page 0), the cursor, the blink switch and the adapter's
// identity (segment, CRT port, the answers of the display-combination and EGA-information calls).
//
// Machine-file keys read by ResetVideo:
//   [hardware] video = MDA | HGC | HGCPLUS | INCOLOR | CGA | EGA | VGA | MCGA | PGA (default VGA)
//   [hardware] dos_screen = text of up to 25 lines (UTF-8; drawn through code page 437) that was
//              on the screen before the program started; default a blank screen
//   [hardware] dos_screen_attribute = "1E": the attribute byte of that text, two hex digits in a
//              string (default "07")
//   [hardware] dos_screen_cursor = "row,col" (0-based, BIOS terms); default below the last line
// Raw overrides of the adapter's identity (hex; default what the adapter answers):
//   [hardware] display_combination = "0A" | "none": the active display code of INT 10h 1A00h, or
//              the call unsupported
//   [hardware] ega_information_bh = "10": BH after INT 10h 12h BL=10h
//   [hardware] crt_port = "3B4": the word at 0040:0063
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pc::bios {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCells = kColumns * kRows;

enum class Adapter { kMda, kHgc, kHgcPlus, kInColor, kCga, kEga, kVga, kMcga, kPga };

struct VideoState {
  std::array<uint16_t, kCells> cells{};  // character low, attribute high
  Adapter adapter = Adapter::kVga;
  uint8_t mode = 3;                       // 3 colour text, 7 mono text
  int cursorRow = 0;                      // page 0, as the BIOS data area word at 0040:0050
  int cursorColumn = 0;
  uint8_t cursorStart = 6;                // CH of INT 10h 01h; bit 5 set hides the cursor
  uint8_t cursorEnd = 7;                  // CL
  bool blink = true;                      // attribute bit 7 blinks (else bright background)
  uint64_t generation = 0;                // bumped by every change, for the renderers
  uint64_t lastCellWriteGeneration = 0;   // generation of the last cell write that was not the console's
  uint64_t clippedWrites = 0;             // writes that fell outside the screen and were dropped
};

VideoState& Video();

// Sets the adapter from the machine and puts up the DOS screen of the machine file.
void ResetVideo();

Adapter ParseAdapter(std::string_view name, bool* known);
bool IsMonoAdapter(Adapter adapter);  // on the monochrome port: B000h, 3B4h
uint16_t VideoSegment();              // B000h or B800h
uint16_t CrtControllerPort();         // 3B4h or 3D4h

// INT 10h services.
void SetVideoMode(uint8_t mode);                                    // 00h: clears the screen
void SetCursorShape(uint8_t start, uint8_t end);                    // 01h
void SetCursorPosition(int row, int column);                        // 02h (clipped to the screen)
void GetCursorPosition(int* row, int* column, uint8_t* start, uint8_t* end);  // 03h
bool CursorVisible();
void ScrollUp(int lines, uint8_t attribute, int top, int left, int bottom, int right);    // 06h
void ScrollDown(int lines, uint8_t attribute, int top, int left, int bottom, int right);  // 07h
uint16_t ReadCharAttr();                                            // 08h at the cursor
void WriteCharAttr(uint8_t ch, uint8_t attribute, int count);      // 09h, clipped at cell 2000
void WriteChar(uint8_t ch, int count);                              // 0Ah, keeps attributes
void Teletype(uint8_t ch);                                          // 0Eh: CR, LF, BS, BEL
void SetBlinkIntensity(bool blink);                                 // 1003h (EGA class only)
// 1A00h: true with the active display code when the BIOS has the call (VGA, MCGA).
bool DisplayCombination(uint8_t* activeCode);
// 12h BL=10h: BH as it comes back (0 colour, 1 mono; unchanged on adapters without the call).
uint8_t EgaInformation(uint8_t presetBh);

// Direct access to video memory at the adapter's segment. Every write is clipped to the screen.
uint16_t ReadCell(int position);
void WriteCell(int position, uint16_t cell);
void WriteCells(int position, std::span<const uint16_t> cells);
std::span<const uint16_t, kCells> Cells();

// The BIOS data area at segment 0040h as the programs read it (0049h mode, 004Ah columns,
// 0050h cursor, 0060h cursor shape, 0063h CRT port, 0065h mode register, 006Ch ticks, 0084h rows
// less one, 0096h keyboard flags). Other offsets read 0.
uint8_t ReadBiosDataByte(uint16_t offset);
uint16_t ReadBiosDataWord(uint16_t offset);

// Used by the console writer: a write that leaves lastCellWriteGeneration alone.
void ConsoleCellWrite(int position, uint16_t cell);

}  // namespace pc::bios

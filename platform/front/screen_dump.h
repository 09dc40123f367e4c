// The screen as text, one format for tests, bug reports and people reading an unattended run:
//   +--------------------------------------------------------------------------------+
//   |80 characters of row 0, in UTF-8                                                |
//   ... (25 rows)
//   +--------------------------------------------------------------------------------+
//   cursor 5,10 shown shape=0607 blink=on segment=B800
// and, on request, the attribute plane: "attributes" and 25 rows of 80 hex pairs, framed alike.
// Rows and columns are 0-based, as the BIOS counts them.
#pragma once
#include <string>

namespace pc::front {

std::string DumpScreen(bool withAttributes);
std::string CursorLine();
std::string ScreenRowText(int row);  // one row's 80 characters in UTF-8

}  // namespace pc::front

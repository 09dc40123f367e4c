// What start-up asks of the text-mode windowing before the interpreter runs.
#pragma once
#include <string_view>

#include "meridune/screen/main_screen.h"   // InitWindowing
#include "meridune/screen/screen_cells.h"  // SetCursorVisible

namespace meridune {

// Marks the screen as used, so the exit handler restores the DOS screen.
void MarkScreenUsed();

// A yes/no question in a centred box; true for yes. style "NONE" is the frameless popup style.
bool AskYesNo(int row, int column, std::string_view style, std::string_view question);

// Runs at every exit once start-up registered it: restores the screen, prints the exit texts.
void ExitCleanup();

}  // namespace meridune

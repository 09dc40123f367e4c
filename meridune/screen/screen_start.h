// What start-up asks of the text-mode windowing before the interpreter runs.
#pragma once
#include <string_view>

#include "meridune/screen/main_screen.h"   // InitWindowing
#include "meridune/screen/message_boxes.h" // AskYesNo
#include "meridune/screen/screen_cells.h"  // SetCursorVisible

namespace meridune {

// Marks the screen as used, so the exit handler restores the DOS screen.
void MarkScreenUsed();

// Runs at every exit once start-up registered it: restores the screen, prints the exit texts.
void ExitCleanup();

}  // namespace meridune

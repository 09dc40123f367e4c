// The script commands that show text: the Dialog and TextBox blocks and the dot commands .C, .L,
// .R and .T, which write one line onto the screen at the cursor's row.
#pragma once
#include <string_view>

namespace meridune {

// The text begins with a Dialog mode: a number, PressAKey, Scrolling..., a user variable, or one
// of [InstallationDirectory], [BootDrive] and [InstallFromDrive].
bool IsDialogMode(std::string_view text);

void HandleDialog();
void HandleTextBox();
// .C, .L, .R and .T; .I is not supported (script error 134).
void HandleDotCommand();

}  // namespace meridune

// The box a Dialog statement's mode asks for: a timed message, a message that waits for a key, a
// scrolling list, or an input into a system variable or a variable of the script, checked as the
// variable's kind needs.
#pragma once
#include <string_view>
#include <vector>
#include <string>

namespace meridune {

// width 0: the mode's own default. Input modes leave their variable as it was when Esc ended the
// field (ESCAPED tells the script).
void ShowDialog(std::string_view mode, int row, int column, std::string_view style, int width,
                const std::vector<std::string>& lines, bool upperCase);

}  // namespace meridune

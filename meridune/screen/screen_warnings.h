// The windowing's own fatal warnings: a box that cannot be set up, a menu too long to show.
#pragma once

namespace meridune {

// Message 152 as a warning, then the program ends (exit code 31 unless the script assigned one).
[[noreturn]] void StopUnableToSetUpWindow();
// Message 152 as a warning, then the script ends as ExitScript ends it.
[[noreturn]] void StopScriptUnableToSetUpWindow();
// Message 65 as a warning, then the program ends (exit code 31 unless the script assigned one).
[[noreturn]] void StopCannotDisplayMenu();

}  // namespace meridune

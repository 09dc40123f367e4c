// The orderly end of a run: closing reminders, then the script's exit code.
#pragma once
#include <cstdint>

namespace meridune {

// The number of files queued and not installed: the engine sets the file queue's count (tests may
// stand in).
extern std::uint32_t (*QueuedFileCountOf)();

// Unless quietly: "not complete" while the completion status is unfinished, "files selected but
// not installed" while any are queued, and the reboot reminder when a system file was modified or
// backed up. Then the run ends with the script's assigned exit code, or 0.
[[noreturn]] void ExitScript(bool quietly);

}  // namespace meridune

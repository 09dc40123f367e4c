// The wiring of the engine: the core and the lower layers call what lies above them through
// function pointers, and this sets every one of them to the service that answers it.
#pragma once

namespace meridune {

// Called once before the engine runs: by meridune's main, and by every test program at start.
void BindEngine();

// What detection found becomes [BootDrive] and [WindowsDirectory] when the interpreter starts.
void TakeBootDrive();

// Before the main script's first statement: the boot drive is taken, the library that can be found
// is opened, long operations may show the one-moment box from now on, and a -X run gets its
// queue script.
void PrepareRun();

}  // namespace meridune

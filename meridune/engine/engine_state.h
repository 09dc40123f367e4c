// The engine's run state as one whole: every record that a run changes, put back to what a fresh
// program has, so that the engine can run more than once in one process (tests, fuzzing).
#pragma once

namespace meridune {

// The records only: the command table's handlers and the other seams that start-up wires stay as
// they are, and so does the emulated PC.
void ResetEngineState();

}  // namespace meridune

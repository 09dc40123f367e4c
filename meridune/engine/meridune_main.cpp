// meridune: the script-driven installation engine.
#include <vector>

#include "meridune/engine/engine_binding.h"
#include "meridune/engine/start_engine.h"
#include "platform/program.h"

// BindEngine must come first, because the engine reaches its upper layers through the pointers it
// sets. The lambda needs no return statement, since StartEngine never returns.
int main(int argc, char** argv) {
  meridune::BindEngine();
  return pc::RunDosProgram(
      argc, argv,
      [](const pc::DosCommandLine& commandLine) -> int { meridune::StartEngine(commandLine.argv); },
      {"Runs the installation script of a container on the emulated PC.",
       "[SCRIPT] [LIBRARY.PVL] [ON DRIVE X] [SPEAK MODULE]\n"
       "  [-H] [-V] [-C] [-M] [-Q] [-X] [-DGn] [-DPPATH]"});
}

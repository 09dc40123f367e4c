#include "meridune/system/swap_kernel.h"

#include "platform/dos/exec.h"

namespace meridune {

// The program runs with the engine resident; lending the engine's memory comes with the kernel's
// swap paths.
ProgramResult SwapKernel(std::uint8_t, const std::string&, const std::string& program, const std::string& tail,
                         const std::vector<std::string>* environment) {
  return ResultOfExec(pc::dos::ExecProgram(program, tail, environment));
}

}  // namespace meridune

#include "platform/program.h"

namespace pc {

void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }

}  // namespace pc

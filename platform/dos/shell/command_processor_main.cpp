/*
 * Starts CommandProcessorMain through RunDosProgram, whose result becomes the exit code.
 */
#include "platform/dos/shell/command_processor.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  return pc::RunDosProgram(argc, argv, pc::dos::shell::CommandProcessorMain);
}

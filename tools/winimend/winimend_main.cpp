/*
 * Runs winimend::RunWinimend through the shared DOS program launcher, whose result becomes the
 * exit code.
 */
#include "platform/program.h"
#include "tools/winimend/ini_window.h"

int main(int argc, char** argv) {
  return pc::RunDosProgram(argc, argv, winimend::RunWinimend,
                           {"Updates WIN.INI and PROGMAN.INI of the emulated PC's Windows.", "(no arguments)"});
}

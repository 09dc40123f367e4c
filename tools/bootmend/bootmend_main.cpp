/*
 * Hands the command line to BootmendMain through RunDosProgram, with the description and usage
 * text.
 */
#include "tools/bootmend/bootmend.h"

int main(int argc, char** argv) {
  return pc::RunDosProgram(argc, argv, bootmend::BootmendMain,
                           {"Brings CONFIG.SYS (or, with A, AUTOEXEC.BAT) of the emulated PC up to the set's needs.",
                            "[A] CPU DOS CACHE"});
}

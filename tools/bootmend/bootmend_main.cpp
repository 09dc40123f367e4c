#include "tools/bootmend/bootmend.h"

int main(int argc, char** argv) {
  return pc::RunDosProgram(argc, argv, bootmend::BootmendMain,
                           {"Brings CONFIG.SYS and AUTOEXEC.BAT of the emulated PC up to the set's needs.",
                            "CPU DOS CACHE (CONFIG.SYS), or A CPU DOS CACHE (AUTOEXEC.BAT)"});
}

#include "tools/bootmend/bootmend.h"

int main(int argc, char** argv) { return pc::RunDosProgram(argc, argv, bootmend::BootmendMain); }

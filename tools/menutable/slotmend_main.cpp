#include "platform/program.h"
#include "tools/menutable/slotmend.h"

int main(int argc, char** argv) { return pc::RunDosProgram(argc, argv, menutable::SlotMendMain); }

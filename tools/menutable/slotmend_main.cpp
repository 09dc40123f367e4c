/*
 * Passes the command line to SlotMendMain through the DOS program runner and returns its result.
 */
#include "platform/program.h"
#include "tools/menutable/slotmend.h"

int main(int argc, char** argv) {
  return pc::RunDosProgram(argc, argv, menutable::SlotMendMain,
                           {"Carries the previous product's program slots over into the menu table.",
                            "FULLPATH(ADDGL.DBF) C|1"});
}

/*
 * Hands menugraft's entry point and its help texts to the DOS program runner and returns its
 * result.
 */
#include "platform/program.h"
#include "tools/menutable/menugraft.h"

int main(int argc, char** argv) {
  return pc::RunDosProgram(argc, argv, menutable::MenugraftMain,
                           {"Adds the suite's entries to a menu table (dBase III) on the emulated PC.",
                            "FILENAME [A]"});
}

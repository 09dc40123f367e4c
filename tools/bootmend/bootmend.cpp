#include "tools/bootmend/bootmend.h"

#include "platform/dos/console.h"
#include "platform/dos/stream.h"
#include "tools/bootmend/autoexec_mode.h"
#include "tools/bootmend/config_mode.h"

namespace bootmend {
namespace {

// The single line "y", for scripts that answer a question of DOS from a file.
void WriteWilddel() {
  pc::dos::Stream file;
  if (file.Open("C:\\WILDDEL.Y", "w")) file.WriteText("y\n");
}

int TooFewArguments() {
  pc::dos::ConsoleWrite("there must be at least 3 parameters passed when running bootmend\r\n");
  return 255;
}

}  // namespace

int BootmendMain(const pc::DosCommandLine& commandLine) {
  WriteWilddel();
  const auto& argv = commandLine.argv;
  if (argv.size() < 4) return TooFewArguments();
  if (argv[1] == "a" || argv[1] == "A") {
    if (argv.size() < 5) return TooFewArguments();
    ModifyAutoexec(ReadOptions(argv[2], argv[3], argv[4]));
    return 1;
  }
  return ModifyConfig(ReadOptions(argv[1], argv[2], argv[3]));
}

}  // namespace bootmend

#include "platform/program.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/front/front_end.h"
#include "platform/machine/machine.h"
#include "platform/program_options.h"

namespace pc {

void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }

int RunDosProgram(int argc, char** argv, const DosMain& dosMain) {
  std::string name = argc > 0 ? argv[0] : "program";
  if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return kHostOptionExitCode;
  }
  const char* statePath = std::getenv(pc::machine::kStateVariable);
  if (!SetUpMachine(options, statePath ? statePath : "", error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return kMachineExitCode;
  }
  front::StartFrontEnd(options.front);
  int code = 0;
  try {
    code = dosMain(options.commandLine);
  } catch (const ProgramEnd& end) {
    code = end.exitCode;
  }
  front::StopFrontEnd();
  dos::ResetDos();  // DOS closes a program's files when it ends
  if (statePath && *statePath && !pc::machine::SaveMachineState(statePath, error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
  }
  return code & 0xFF;
}

}  // namespace pc

// A machine file for tests that start programs: children load the machine from it. C:\TOOLS is on
// PATH and holds STUB.EXE; the stub program stands in for every extra name given, and for
// C:\SHELL.COM when that is COMSPEC (else COMSPEC is C:\COMMAND.COM, the command processor).
// extra: more machine-file text, after the [programs] table.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/machine/machine.h"
#include "tests/support/temp_machine.h"

// Returns the machine's load error, empty when it is in use.
inline std::string UseProgramMachine(TempMachine& machine, bool shellIsStub = false,
                                     const std::vector<std::string>& stubNames = {},
                                     const std::string& extra = "") {
  machine.Write("C", "COMMAND.COM", "");
  machine.Write("C", "SHELL.COM", "");
  machine.Write("C", "TOOLS/STUB.EXE", "");
  const std::string file = machine.Host("machine.toml");
  std::ofstream out(file);
  out << "[dos]\nversion = \"5.00\"\ncurrent_drive = \"C\"\n[environment]\nCOMSPEC = '"
      << (shellIsStub ? "C:\\SHELL.COM" : "C:\\COMMAND.COM") << "'\nPATH = 'C:\\TOOLS'\n"
      << "[drive.C]\nroot = \"" << machine.Host("C") << "\"\n[programs]\n";
  std::vector<std::string> names = stubNames;
  names.insert(names.end(), {"STUB.EXE", "SHELL.COM"});
  for (const std::string& name : names) out << "\"" << name << "\" = \"" << BRIM_BIN_DIR << "/dosstub\"\n";
  out << extra;
  out.close();
  std::string error;
  if (!pc::machine::LoadMachineFile(file, error)) return error;
  pc::dos::ResetDos();
  pc::dos::ResetProgramEnvironment();
  return "";
}

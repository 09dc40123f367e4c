// bootmend run in-process on a temporary machine made from a tree of drive folders (c/, d/ ...).
#pragma once
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/environment.h"
#include "platform/machine/machine.h"
#include "tests/bootmend/memory_writer.h"
#include "tests/support/temp_machine.h"
#include "tools/bootmend/bootmend.h"

namespace bootmend::test {

inline std::string UpperName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// A machine file in the machine's folder: every folder of `drives` becomes the drive of its name,
// with the folder's files on it, and COMSPEC names the set's command processor, so that programs
// the run starts (the copy to c:\config.reb) see the same drives.
inline void UseDrives(TempMachine& machine, const std::filesystem::path& drives) {
  std::ofstream file(machine.Host("machine.toml"));
  file << "[dos]\nversion = \"5.00\"\ncurrent_drive = \"C\"\n"
       << "[environment]\nCOMSPEC = 'C:\\COMMAND.COM'\n[drive.C]\nroot = \"C\"\n";
  if (std::filesystem::exists(drives)) {
    for (const auto& entry : std::filesystem::directory_iterator(drives)) {
      const std::string letter = UpperName(entry.path().filename().string());
      std::filesystem::copy(entry.path(), machine.Host(letter),
                            std::filesystem::copy_options::recursive);
      if (letter != "C") file << "[drive." << letter << "]\nroot = \"" << letter << "\"\n";
    }
  }
  file.close();
  std::string error;
  if (!pc::machine::LoadMachineFile(machine.Host("machine.toml"), error)) ADD_FAILURE() << error;
  pc::dos::ResetProgramEnvironment();
  pc::dos::ResetDos();
}

// bootmend with these arguments after its DOS path: the exit code and what it printed.
inline Ending RunBootmend(const std::vector<std::string>& args) {
  pc::DosCommandLine commandLine;
  commandLine.argv.push_back("C:\\BOOTMEND.EXE");
  for (const std::string& arg : args) {
    commandLine.argv.push_back(arg);
    commandLine.tail += " " + arg;
  }
  return RunCapturing([&] { return BootmendMain(commandLine); });
}

}  // namespace bootmend::test

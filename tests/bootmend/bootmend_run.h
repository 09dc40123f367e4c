// bootmend run in-process on a temporary machine made from a tree of drive folders (c/, d/ ...).
#pragma once
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/bootmend/memory_writer.h"
#include "tests/support/temp_machine.h"
#include "tools/bootmend/bootmend.h"

namespace bootmend::test {

inline std::string UpperName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Every folder of `drives` becomes the drive of its name, with the folder's files on it.
inline void AddDrives(TempMachine& machine, const std::filesystem::path& drives) {
  if (!std::filesystem::exists(drives)) return;
  for (const auto& entry : std::filesystem::directory_iterator(drives)) {
    const std::string letter = UpperName(entry.path().filename().string());
    if (letter != "C") machine.AddFixed(letter[0], letter);
    std::filesystem::copy(entry.path(), machine.Host(letter),
                          std::filesystem::copy_options::recursive);
  }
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

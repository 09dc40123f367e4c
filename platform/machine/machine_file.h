// Reading a machine file (TOML) and --drive words into a MachineConfig. Internal to machine/.
#pragma once
#include <string>
#include <string_view>

#include "platform/machine/machine.h"

namespace pc::machine {

bool ReadMachineFile(const std::string& path, MachineConfig& config, std::string& error);
bool ParseDriveWord(std::string_view word, char& letter, DriveConfig& drive, std::string& error);
// Refills the raw settings table from the machine: the file's keys, then what the file left out.
void FillSettings(const MachineConfig& config);

}  // namespace pc::machine

/*
 * Holds the one machine of the process, configuration and running state side by side in a
 * function-local static. Installing a machine replaces both and refills the settings table; asking
 * for either part before that installs the built-in default first. Changing a drive goes through
 * the same record, so its disk index, its current directory and the settings are brought up to
 * date together.
 */
#include "platform/machine/machine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/dos/ascii_text.h"
#include "platform/machine/machine_file.h"
#include "platform/machine/settings.h"

namespace pc::machine {
namespace {

struct MachineRecord {
  MachineConfig config;
  MachineState state;
  bool ready = false;
};

MachineRecord& Record() {
  static MachineRecord record;
  return record;
}

MachineConfig DefaultMachine() {
  MachineConfig m;
  DriveConfig c;
  c.kind = DriveKind::kFixed;
  c.disks.push_back(
      {.root = (std::filesystem::current_path() / "C").string(), .create = true, .seedFiles = {"COMMAND.COM"}});
  m.drives[2] = c;
  m.environment = {{"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", "C:\\DOS"}};
  return m;
}

// When the configured current drive is not among the drives, the lowest letter that exists is
// taken: with only A: and D: and a setting of C, the state starts at 0. With no drives at all the
// configured letter stays.
void FreshState(const MachineConfig& config, MachineState& state) {
  state = MachineState{};
  state.currentDrive = static_cast<uint8_t>(config.dos.currentDrive - 'A');
  if (!config.drives[state.currentDrive]) {
    for (int i = 0; i < 26; ++i) {
      if (config.drives[i]) {
        state.currentDrive = static_cast<uint8_t>(i);
        break;
      }
    }
  }
  for (int i = 0; i < 26; ++i) {
    state.diskIndex[i] = config.drives[i] ? config.drives[i]->insertedDisk : -1;
    state.unitOwner[i] = static_cast<uint8_t>(i);
  }
}

void Install(MachineConfig config) {
  auto& r = Record();
  r.config = std::move(config);
  FreshState(r.config, r.state);
  FillSettings(r.config);
  r.ready = true;
}

MachineRecord& Ready() {
  auto& r = Record();
  if (!r.ready) Install(DefaultMachine());
  return r;
}

}  // namespace

const MachineConfig& Machine() { return Ready().config; }
MachineState& State() { return Ready().state; }

bool LoadMachineFile(const std::string& path, std::string& error) {
  MachineConfig config;
  // Read into a local, so that a failure halfway leaves the installed machine as it was.
  if (!ReadMachineFile(path, config, error)) return false;
  Install(std::move(config));
  return true;
}

void UseDefaultMachine() { Install(DefaultMachine()); }

void UseMachine(MachineConfig config) { Install(std::move(config)); }

void ResetMachine() { Install(DefaultMachine()); }

void SetDrive(char letter, std::optional<DriveConfig> drive) {
  auto& r = Ready();
  // Lower case is accepted: 'c' becomes 'C' and gives index 2.
  int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i >= 26) return;
  r.config.drives[i] = std::move(drive);
  // Without disks the default index 0 would point past the end of the list.
  if (r.config.drives[i] && r.config.drives[i]->disks.empty()) r.config.drives[i]->insertedDisk = -1;
  r.state.diskIndex[i] = r.config.drives[i] ? r.config.drives[i]->insertedDisk : -1;
  r.state.currentDirectory[i].clear();
  FillSettings(r.config);
}

bool AddDriveWord(std::string_view word, std::string& error) {
  char letter = 0;
  DriveConfig drive;
  if (!ParseDriveWord(word, letter, drive, error)) return false;
  SetDrive(letter, std::move(drive));
  Ready().config.driveWords.emplace_back(word);
  return true;
}

bool InsertDisk(char letter, int disk) {
  auto& r = Ready();
  int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i >= 26 || !r.config.drives[i]) return false;
  if (!IsRemovableKind(r.config.drives[i]->kind)) return false;
  // The cast to int keeps -1 valid: compared with an unsigned size it would become a huge number
  // and be refused.
  if (disk < -1 || disk >= static_cast<int>(r.config.drives[i]->disks.size())) return false;
  if (r.state.diskIndex[i] != disk) r.state.currentDirectory[i].clear();  // a new disk: its root
  r.state.diskIndex[i] = disk;
  return true;
}

std::optional<std::string> EnvironmentValue(std::string_view name) {
  for (const auto& [k, v] : Machine().environment) {
    if (pc::dos::SameTextIgnoringCase(k, name)) return v;
  }
  return std::nullopt;
}

}  // namespace pc::machine

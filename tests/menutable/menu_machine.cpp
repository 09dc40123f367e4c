/*
 * Sets up an emulated PC for the tests and runs the menu tools on it inside the test process.
 * Every drive is a host directory named after its letter, and file calls turn DOS paths into paths
 * below it. Faults and environment variables go into the machine's configuration, so they must be
 * set before the run they are meant for. A run builds the command line, collects console output
 * and turns either way of ending into an exit code.
 */
#include "tests/menutable/menu_machine.h"

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/dos/console.h"
#include "platform/dos/environment.h"
#include "platform/program.h"
#include "tools/menutable/menugraft.h"
#include "tools/menutable/slotmend.h"

namespace menutable_test {
namespace {

// Turns "\XJ\ADDGL.DBF" into "XJ/ADDGL.DBF". Leading slashes must go, or the host would take the
// path as absolute rather than as one below the drive's directory.
std::string HostRelative(const std::string& path) {
  std::string relative = path;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return relative;
}

}  // namespace

MenuMachine::MenuMachine(const std::vector<DriveSpec>& drives) {
  using pc::machine::DriveKind;
  for (const DriveSpec& d : drives) {
    const std::string dir(1, d.letter);
    const std::string media = d.media;
    if (media == "removable") {
      machine_.AddFloppy(d.letter, {dir});
    } else {
      // Any media word other than "removable" and "remote" gives a local fixed drive, a misspelt
      // one included.
      machine_.AddFixed(d.letter, dir, media == "remote" ? DriveKind::kNetwork : DriveKind::kFixed);
    }
  }
}

std::string MenuMachine::Host(char drive, const std::string& path) const {
  return machine_.Host(std::string(1, drive) + "/" + HostRelative(path));
}

void MenuMachine::Put(char drive, const std::string& path, const std::vector<uint8_t>& bytes) const {
  // The string is built from the range, so zero bytes in the data are kept.
  machine_.Write(std::string(1, drive), HostRelative(path), std::string(bytes.begin(), bytes.end()));
}

void MenuMachine::Put(char drive, const std::string& path, const std::string& text) const {
  machine_.Write(std::string(1, drive), HostRelative(path), text);
}

void MenuMachine::MakeDirectory(char drive, const std::string& path) const {
  std::filesystem::create_directories(Host(drive, path));
}

std::vector<uint8_t> MenuMachine::Get(char drive, const std::string& path) const {
  const std::string bytes = machine_.Read(std::string(1, drive), HostRelative(path));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void MenuMachine::SetDate(char drive, const std::string& path, int year, int month, int day) const {
  std::tm tm{};
  // The tm structure counts years from 1900 and months from 0, so 1989-09-02 becomes 89, 8, 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  const utimbuf times{timegm(&tm), timegm(&tm)};
  utime(Host(drive, path).c_str(), &times);
}

void MenuMachine::FailWrites(char drive, const std::string& path) {
  machine_.Configure([&](pc::machine::MachineConfig& config) {
    // The drive letter must be a capital and belong to a drive of this machine: 'C' gives index 2,
    // and the entry is used without a check. The path goes in as written, with its backslashes,
    // and adds to earlier failing paths.
    config.drives[drive - 'A']->faults.failWrite.push_back(path);
  });
}

void MenuMachine::FailReads(char drive, const std::string& path) {
  machine_.Configure([&](pc::machine::MachineConfig& config) {
    config.drives[drive - 'A']->faults.failRead.push_back(path);
  });
}

void MenuMachine::FullAfter(char drive, uint64_t bytes) {
  machine_.Configure([&](pc::machine::MachineConfig& config) {
    // A later call replaces the limit, unlike the failing paths, which add up.
    config.drives[drive - 'A']->faults.fullAfter = bytes;
  });
}

void MenuMachine::SetEnvironment(const std::string& name, const std::string& value) {
  machine_.Configure([&](pc::machine::MachineConfig& config) {
    auto& environment = config.environment;
    // Removing the old entry first leaves one value per name. Names are compared exactly, case
    // included.
    std::erase_if(environment, [&](const auto& entry) { return entry.first == name; });
    environment.emplace_back(name, value);
  });
}

MenuMachine::Result MenuMachine::Menugraft(const std::vector<std::string>& arguments) const {
  return Run(menutable::MenugraftMain, "C:\\MENUGRAFT.EXE", arguments);
}

MenuMachine::Result MenuMachine::Slotmend(const std::vector<std::string>& arguments) const {
  return Run(menutable::SlotMendMain, "C:\\SLOTMEND.EXE", arguments);
}

MenuMachine::Result MenuMachine::Run(const pc::DosMain& dosMain, const std::string& program,
                                     const std::vector<std::string>& arguments) const {
  Result result;
  pc::DosCommandLine commandLine;
  // The program's path goes into argv only. The tail holds the arguments, each after a blank, so
  // two arguments A and B give " A B".
  commandLine.argv.push_back(program);
  for (const std::string& a : arguments) {
    commandLine.argv.push_back(a);
    commandLine.tail += " " + a;
  }
  pc::dos::SetConsoleSink([&](std::string_view bytes) { result.console += bytes; });
  pc::dos::ResetProgramEnvironment();  // each run reads its environment afresh, as a new program
  try {
    result.exitCode = dosMain(commandLine);
  } catch (const pc::ProgramEnd& end) {
    result.exitCode = end.exitCode;
  }
  // The sink refers to the local result, so it must be removed before this function returns.
  pc::dos::SetConsoleSink(nullptr);
  return result;
}

}  // namespace menutable_test

// A throw-away emulated PC for tests: a temporary host folder with a folder per drive, installed
// as the machine, removed again when the object goes.
//
//   #include "tests/support/temp_machine.h"        (link brim_test_support)
//   TempMachine pc;                                  // C: fixed, DOS 5.00, C:\ current
//   pc.Write("C", "CONFIG.SYS", "FILES=20\r\n");     // host fixture files, relative to a drive
//   pc.AddFloppy('A', {"disk1", "disk2"});           // A: removable with two disks, disk1 in it
//   pc.Configure([](pc::machine::MachineConfig& m) { m.dos.major = 3; m.dos.minor = 30; });
//   ... call pc::dos services or run a program's DosMain ...
//   EXPECT_EQ(pc.Read("C", "CONFIG.SYS"), "...");
//
// Every change goes through pc::machine::UseMachine, and the DOS layer is reset, so each test
// starts with no open files, no handler and no recorded critical errors.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

class TempMachine {
 public:
  TempMachine() {
    std::string templ = (std::filesystem::temp_directory_path() / "brim-machine-XXXXXX").string();
    root_ = mkdtemp(templ.data()) ? templ : std::string();
    std::filesystem::create_directories(Host("C"));
    config_.drives[2] = FixedDrive("C");
    Apply();
  }
  ~TempMachine() {
    pc::dos::ResetDos();
    pc::machine::ResetMachine();
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  // The host folder of the machine, or a path below it ("C", "C/DOS/FILE.TXT").
  std::string Host(const std::string& rel = "") const { return rel.empty() ? root_ : root_ + "/" + rel; }

  // A fixed drive on the host folder `dir` (made when missing) below the machine's folder.
  pc::machine::DriveConfig FixedDrive(const std::string& dir,
                                      pc::machine::DriveKind kind = pc::machine::DriveKind::kFixed) {
    std::filesystem::create_directories(Host(dir));
    pc::machine::DriveConfig d;
    d.kind = kind;
    d.disks.push_back({.root = Host(dir)});
    return d;
  }
  void AddFixed(char letter, const std::string& dir,
                pc::machine::DriveKind kind = pc::machine::DriveKind::kFixed) {
    config_.drives[letter - 'A'] = FixedDrive(dir, kind);
    Apply();
  }
  // A removable drive holding the first of its disks (folders below the machine's folder).
  void AddFloppy(char letter, std::initializer_list<std::string> disks,
                 pc::machine::FloppyFormat format = pc::machine::FloppyFormat::k1440K) {
    pc::machine::DriveConfig d;
    d.kind = pc::machine::DriveKind::kFloppy;
    d.format = format;
    for (const auto& disk : disks) {
      std::filesystem::create_directories(Host(disk));
      d.disks.push_back({.root = Host(disk)});
    }
    d.insertedDisk = d.disks.empty() ? -1 : 0;
    config_.drives[letter - 'A'] = d;
    Apply();
  }
  // Changes the machine in place (DOS version, faults, kinds ...) and installs it again.
  void Configure(const std::function<void(pc::machine::MachineConfig&)>& change) {
    change(config_);
    Apply();
  }
  pc::machine::MachineConfig& config() { return config_; }

  void Write(const std::string& drive, const std::string& rel, const std::string& bytes) const {
    std::filesystem::path p = Host(drive + "/" + rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& drive, const std::string& rel) const {
    std::ifstream f(Host(drive + "/" + rel), std::ios::binary);
    std::ostringstream out;
    out << f.rdbuf();
    return out.str();
  }
  bool Exists(const std::string& drive, const std::string& rel) const {
    return std::filesystem::exists(Host(drive + "/" + rel));
  }

 private:
  void Apply() {
    pc::machine::UseMachine(config_);
    pc::dos::ResetDos();
  }

  std::string root_;
  pc::machine::MachineConfig config_;
};

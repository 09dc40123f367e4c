// The machine: what one emulated PC is made of (DOS settings, the master environment, its drives,
// the programs it can run) and its mutable state (current drive and directories, which disk is
// in which drive). It comes from a TOML machine file or from the built-in default; every key of
// the file is also readable raw through Setting(section, key) (settings.h).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc::machine {

enum class DriveKind : uint8_t {
  kFloppy, kFixed, kRam, kBernoulli, kCdrom, kNetwork, kSubst, kNoIoctl
};
// Floppy formats with their geometry; kNone for drives that are not floppies.
enum class FloppyFormat : uint8_t { kNone, k360K, k720K, k1200K, k1440K };

// One disk that a drive holds or can hold: a host folder and what is fixed about the medium.
struct DiskConfig {
  std::string root;  // absolute host folder
  bool writeProtected = false;
  bool create = false;  // made on first use (the default machine's C:)
  std::string label{};  // volume label, unless the disk's sidecar holds one
  // Empty files made at the root on first use when missing: the default machine's command
  // processor, which the program table runs for C:\COMMAND.COM.
  std::vector<std::string> seedFiles{};
};

// Faults a drive can be given in the machine file, to run the programs' error paths for real.
struct DriveFaults {
  bool notReady = false;  // every operation on the drive: critical error "not ready"
  uint32_t readyAfter = 0;  // with notReady: the drive becomes ready after this many retries
  std::optional<uint64_t> fullAfter;  // writes beyond this many bytes are short (disk full)
  std::vector<std::string> failRead;  // DOS paths (e.g. "\CONFIG.SYS") whose reads fail
  std::vector<std::string> failWrite;  // DOS paths whose writes fail
  uint8_t failCode = 0x0C;  // critical error code of those failures (0Ch general failure)
};

struct DriveConfig {
  DriveKind kind = DriveKind::kFixed;
  FloppyFormat format = FloppyFormat::kNone;
  std::vector<DiskConfig> disks;  // fixed drives: exactly one; removable: the disks it can hold
  int insertedDisk = 0;  // the disk in the drive at start: index into disks, -1 none
  std::optional<uint64_t> totalBytes;  // size of the drive; default from the format or 100M
  std::optional<uint64_t> freeBytes;  // reported free space at start; default: tracking
  std::string label;  // volume label of the drive's disks, unless a disk has its own
  std::string substOf;  // subst drives: the letter they stand for
  char unitOf = 0;  // a second letter for another drive's unit (B: of a one-floppy machine)
  DriveFaults faults;
};

struct DosConfig {
  uint8_t major = 5;
  uint8_t minor = 0;  // raw minor as function 30h returns it (30 for 3.30, 10 for 3.1)
  char bootDrive = 'C';
  char currentDrive = 'C';
  char lastDrive = 'E';
  uint16_t country = 1;
  uint16_t files = 20;  // handles per program, the standard five included
};

// One key of the machine file as text, for Setting(section, key).
struct RawSetting {
  std::string section, key, value;
};

struct MachineConfig {
  std::string file;  // the machine file it came from; empty for the built-in default
  DosConfig dos;
  std::vector<std::pair<std::string, std::string>> environment;  // in order
  std::array<std::optional<DriveConfig>, 26> drives;
  std::vector<std::pair<std::string, std::string>> programs;  // DOS name -> host command
  std::vector<std::string> driveWords;  // --drive words applied after the file, in order
  std::vector<RawSetting> settings;  // every key of the machine file, in file order
};

// What changes while programs run and travels to child programs.
struct MachineState {
  uint8_t currentDrive = 2;  // 0 = A:
  std::array<std::string, 26> currentDirectory;  // without drive and leading backslash
  std::array<int, 26> diskIndex{};  // removable drives: index into disks, -1 = no disk (door open)
  std::array<uint8_t, 26> unitOwner{};  // drives with a second letter: the letter last used
  std::string clock;  // "YYYY-MM-DD HH:MM:SS": the PC's time as a parent or child handed it over
};

// The machine in use. Before any Load/Use call it is the built-in default.
const MachineConfig& Machine();
MachineState& State();

// Loads a machine file; on failure the machine is unchanged and `error` says why in one line.
bool LoadMachineFile(const std::string& path, std::string& error);
// The built-in default: DOS 5.00, country 1, fixed drive C: on the folder "C" of the current
// directory (created on first use, with the file COMMAND.COM that the command processor runs
// for), COMSPEC C:\COMMAND.COM, PATH C:\DOS.
void UseDefaultMachine();
// Installs a machine built by code (tests); its settings table is refilled from it.
void UseMachine(MachineConfig config);
// "X=DIR[,KIND]" as the --drive option takes it: adds or replaces drive X. A relative DIR is
// taken from the current directory. Without KIND, A: and B: are floppies (1.44M), others fixed.
bool AddDriveWord(std::string_view word, std::string& error);
// Adds or replaces one drive; an empty optional removes it.
void SetDrive(char letter, std::optional<DriveConfig> drive);
// Puts disk `disk` (0 = the first of the drive's disks) into a removable drive, or with -1 opens
// its door. False when the drive or the disk does not exist.
bool InsertDisk(char letter, int disk);
// Back to the built-in default machine and a fresh state.
void ResetMachine();

// The state file: written by a parent before it starts a child and re-read after; it names the
// machine file and the --drive words too, so a child can rebuild the same machine from it.
inline constexpr const char* kStateVariable = "BRIM_MACHINE_STATE";
bool SaveMachineState(const std::string& path, std::string& error);
bool LoadMachineState(const std::string& path, std::string& error);

// Parsing helpers shared with the option parser: "40M", "1440K", "123456" in bytes.
std::optional<uint64_t> ParseByteCount(std::string_view text);
std::optional<DriveKind> ParseDriveKind(std::string_view name);
std::string_view DriveKindName(DriveKind kind);
bool IsRemovableKind(DriveKind kind);

// Environment variable of the machine's master environment, or nullopt.
std::optional<std::string> EnvironmentValue(std::string_view name);

}  // namespace pc::machine

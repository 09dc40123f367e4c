// The state of system-file editing: which files the script's Modify blocks edit, the user's
// decision, the boot-file paths, what was modified and backed up this run, and the flags of the
// block that runs. One record for the whole run; the compiler fills the planned boot files.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace meridune {

inline constexpr std::uint16_t PlannedAutoexecBat = 0x0001;
inline constexpr std::uint16_t PlannedConfigSys = 0x0002;
inline constexpr std::uint16_t PlannedStartupCmd = 0x0004;
inline constexpr std::uint16_t PlannedWinIni = 0x0008;

// EditKind: the planned-file bits, and any other text file.
inline constexpr std::uint16_t EditedTextFile = 0x0010;
inline constexpr std::uint16_t EditedSystemFiles = 0x000F;

// ModifiedFiles bits: changed by a block while the decision was "modify", and backed up this run.
inline constexpr std::uint8_t AutoexecBatModified = 0x01;
inline constexpr std::uint8_t ConfigSysModified = 0x02;
inline constexpr std::uint8_t StartupCmdModified = 0x04;
inline constexpr std::uint8_t WinIniModified = 0x08;
inline constexpr int BackedUpShift = 4;  // the backed-up bit of a kind is kind << 4

// ModifyMode and ChosenMode.
inline constexpr std::uint8_t ModeModify = 0;
inline constexpr std::uint8_t ModeExample = 1;
inline constexpr std::uint8_t ModeBypass = 2;
inline constexpr std::uint8_t ModeUndecided = 3;

// BackupMode.
inline constexpr std::uint8_t BackupSequential = 0;
inline constexpr std::uint8_t BackupBak = 1;

struct SystemFileEditStateRecord {
  std::string AutoexecPath = "_:\\AUTOEXEC.BAT";
  std::string ConfigSysPath = "_:\\CONFIG.SYS";
  std::string StartupCmdPath = "_:\\STARTUP.CMD";
  std::uint16_t PlannedBootFiles = 0;
  std::uint16_t EditKind = 0;
  std::uint8_t ModifiedFiles = 0;
  std::uint8_t TextFileModified = 0;  // some other text file was changed
  std::uint8_t ModifyMode = ModeUndecided;
  std::uint8_t ChosenMode = ModeModify;
  std::uint8_t ModeDecided = 0;
  std::uint8_t ModifyInEffect = 0;
  std::uint8_t ExampleChosen = 0;
  std::uint8_t NoInquiry = 0;
  std::uint8_t BackupWanted = 1;
  std::uint8_t CloneFile = 1;
  std::uint8_t IncludeDisabled = 0;
  std::uint8_t Quietly = 0;
  std::uint8_t BootDriveToConfirm = 1;
  char ConfirmedBootDrive = 0;
  std::string FileArgument;
  std::string SectionName;
  std::uint16_t PathLimit = 122;
  std::uint8_t FileChanged = 0;
  std::uint8_t NewFile = 0;
  std::uint8_t BackupNoticeWanted = 0;
  // The settings of NoSysFileConfirmation and SetBackupModeTo.
  std::uint8_t SysFileConfirmation = 1;
  std::uint8_t BackupMode = BackupSequential;
  // The backup written this run for each edited path (upper case), named in the backup notice.
  std::map<std::string, std::string> BackupsWritten;
};

extern SystemFileEditStateRecord SystemFileEditState;

}  // namespace meridune

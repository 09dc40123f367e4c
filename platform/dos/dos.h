// The DOS services of the emulated PC: files, directories, find-first/next, drives and their
// IOCTL answers, as the set's programs call them through INT 21h on a real PC. Every function
// returns a DOS error code (0 = success) unless it says otherwise; paths are DOS paths.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/country.h"

namespace pc::dos {

// DOS error codes (AX after a failed call with carry set).
enum DosError : uint16_t {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kBadEnvironment = 10,
  kBadFormat = 11,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kRemoveCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kUnknownUnit = 20,
  kNotReady = 21,
  kCrcError = 23,
  kSeekError = 25,
  kSectorNotFound = 27,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kSharingViolation = 32,
  kFileExists = 80,
};

// File attribute bits.
enum Attribute : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

using Handle = uint16_t;  // 0 stdin, 1 stdout, 2 stderr, 3 aux, 4 printer; files from 5

// Open access modes (AL of 3Dh: low 3 bits access, bits 4-6 sharing, accepted and ignored).
enum OpenAccess : uint8_t { kOpenRead = 0, kOpenWrite = 1, kOpenReadWrite = 2 };
enum SeekFrom : uint8_t { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

uint16_t OpenFile(std::string_view path, uint8_t accessMode, Handle& handle);  // 3Dh
uint16_t CreateFile(std::string_view path, uint8_t attributes, Handle& handle);  // 3Ch
uint16_t CreateNewFile(std::string_view path, uint8_t attributes, Handle& handle);  // 5Bh
// 5Ah: a new file whose name DOS makes up, in the directory that path names (ending in '\', or
// empty for the current directory); the name is appended to path.
uint16_t CreateUniqueFile(std::string& path, uint8_t attributes, Handle& handle);
// Short reads and writes are reported exactly in `done`; a write past the free space is short.
uint16_t ReadFile(Handle handle, std::span<uint8_t> buffer, size_t& done);  // 3Fh
uint16_t WriteFile(Handle handle, std::span<const uint8_t> data, size_t& done);  // 40h
uint16_t TruncateFile(Handle handle);  // 40h with CX=0: the file ends at the current position
uint16_t SeekFile(Handle handle, int32_t offset, uint8_t from, uint32_t& position);  // 42h
uint16_t CloseFile(Handle handle);  // 3Eh
uint16_t DuplicateHandle(Handle handle, Handle& copy);  // 45h
// DOS date word: (year-1980)<<9 | month<<5 | day; time word: hour<<11 | minute<<5 | second/2.
uint16_t GetFileDateTime(Handle handle, uint16_t& date, uint16_t& time);  // 5700h
uint16_t SetFileDateTime(Handle handle, uint16_t date, uint16_t time);  // 5701h

uint16_t DeleteFile(std::string_view path);  // 41h
uint16_t RenameFile(std::string_view from, std::string_view to);  // 56h
uint16_t GetAttributes(std::string_view path, uint8_t& attributes);  // 4300h
uint16_t SetAttributes(std::string_view path, uint8_t attributes);  // 4301h
uint16_t MakeDirectory(std::string_view path);  // 39h
uint16_t RemoveDirectory(std::string_view path);  // 3Ah
uint16_t ChangeDirectory(std::string_view path);  // 3Bh
// 47h: drive 0 = current, 1 = A:; the directory without drive and leading backslash.
uint16_t GetCurrentDirectory(uint8_t drive, std::string& directory);
uint8_t GetCurrentDrive();  // 19h: 0 = A:
// 0Eh: selects a drive (0 = A:) when it exists; returns the number of logical drives.
uint8_t SelectDrive(uint8_t drive);

// Find-first/next (4Eh/4Fh). The search state lives in the record, as it does in the DTA.
struct FindData {
  uint8_t attributes = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
  std::string name;  // "NAME.EXT" in upper case; a volume label in its packed form
  // Private search state (a snapshot taken at find-first).
  std::shared_ptr<void> search;
};
uint16_t FindFirst(std::string_view pattern, uint8_t attributeMask, FindData& found);
uint16_t FindNext(FindData& found);
// DOS wildcard matching on the 8.3 fields: '*' fills the rest of a field, '?' matches one
// character or a trailing blank; "*.*" matches every name.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

// 36h: drive 0 = current. Fails with kInvalidDrive (AX=FFFFh on DOS).
struct DiskFreeSpace {
  uint16_t sectorsPerCluster = 0;
  uint16_t availableClusters = 0;
  uint16_t bytesPerSector = 0;
  uint16_t totalClusters = 0;
};
uint16_t GetDiskFreeSpace(uint8_t drive, DiskFreeSpace& space);

// Register results of the calls whose raw answers the programs inspect.
struct Registers {
  bool carry = false;
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
Registers IoctlIsRemovable(uint8_t drive);  // 4408h, BL = drive (0 = current, 1 = A:)
Registers IoctlIsRemote(uint8_t drive);  // 4409h
Registers IoctlLogicalDriveOwner(uint8_t drive);  // 440Eh
// INT 2Fh AX=150Bh, CX = drive index (0 = A:): with CD-ROM extensions loaded, BX = ADADh and AX
// nonzero for a CD-ROM drive, AX = 0 for any other; without them BX stays 0. The extensions are
// loaded when the machine has a CD-ROM drive or [dos] cdrom_extensions = true.
Registers CdromDriveCheck(uint8_t driveIndex);

// 32h: drive parameter block; returns false (AL=FFh) when the drive has none.
struct DriveParameterBlock {
  uint8_t drive = 0;  // 0 = A:
  uint8_t unit = 0;
  uint16_t bytesPerSector = 512;
  uint8_t mediaDescriptor = 0;
  uint16_t sectorsPerFat = 0;
};
bool GetDriveParameterBlock(uint8_t drive, DriveParameterBlock& dpb);

struct DosVersion {
  uint8_t major = 5;
  uint8_t minor = 0;  // raw minor as 30h returns it (e.g. 30 for 3.30)
};
DosVersion GetDosVersion();  // 30h
// 3305h: DL, the drive DOS started from (1 = A:), from [dos] boot_drive.
uint8_t GetBootDrive();

// Critical errors (INT 24h). Where DOS would raise one, the emulated PC calls the handler that the
// program installed; without one the answer is fail.
enum class CriticalAnswer : uint8_t { kIgnore = 0, kRetry = 1, kAbort = 2, kFail = 3 };
struct CriticalError {
  uint8_t ah = 0;  // bit 7 clear: disk error; bit 0 write; bits 3-5 allowed answers
  uint8_t drive = 0;  // AL: 0 = A:
  uint8_t errorCode = 0;  // DI low byte: 0 write-protect, 2 not ready, 0Ch general failure ...
  uint16_t extendedError = 0;  // 59h: 19, 21, 31 ...
};
using CriticalErrorHandler = std::function<CriticalAnswer(const CriticalError&)>;
void SetCriticalErrorHandler(CriticalErrorHandler handler);  // empty handler: the default
bool HasCriticalErrorHandler();  // the INT 24h vector points into the program
CriticalErrorHandler GetCriticalErrorHandler();  // 3524h

// Extended error information (59h) of the last failed call.
struct ExtendedError {
  uint16_t code = 0;
  uint8_t errorClass = 0, action = 0, locus = 0;
};
ExtendedError GetExtendedError();

// Volume label of a drive (0 = current) in its 11-character form without trailing blanks.
uint16_t GetVolumeLabel(uint8_t drive, std::string& label);
uint16_t SetVolumeLabel(uint8_t drive, std::string_view label);

// Puts the DOS layer back to its start: every file closed, the handler and the recorded critical
// errors gone, and what was read from the host forgotten (after the machine changed, or a child
// ran). The machine's state stays.
void ResetDos();
// What DOS does when a program ends: its files are closed and its critical-error handler goes.
// The recorded critical errors stay for whoever looks at the run.
void EndDosProgram();
// Writes to the host what the DOS layer holds back: open files' pending writes and the drives'
// attributes. Done before another program can look: before a child runs, at the end of a queue
// run and at the end of the program (by EndDosProgram).
void FlushDrives();
// Forgets what was read from the drives' folders (attributes, labels, listings, used space) after
// a child program changed them; open files stay open and injected faults keep their counts.
void RereadDrives();

}  // namespace pc::dos

/*
 * Keeps one runtime record per drive letter and opens the host folder of a drive's current disk
 * when it is first needed. EnterDrive is the gate for operations: it applies the configured
 * faults, mounts through Mounted and raises critical errors until it succeeds or gives up. Records
 * belong to the physical unit, so two letters sharing a unit share one root and one set of
 * attributes. The reset and flush functions write pending attributes before a record is discarded.
 */
#include "platform/dos/drives.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive_runtime.h"
#include "platform/dos/handles.h"

namespace pc::dos {
namespace {

using pc::machine::DriveConfig;

struct DriveTable {
  std::array<DriveRuntime, 26> drives;
};

DriveTable& Table() {
  static DriveTable table;
  return table;
}

// The flush comes first because the reset below discards attributes held only in memory. The retry
// and written-byte counts are carried over, so a remount does not restart the fault counts.
void Unmount(DriveRuntime& d) {
  FlushSidecar(d);
  if (d.rootFd >= 0) close(d.rootFd);
  uint32_t retries = d.retries;
  uint64_t written = d.bytesWritten;
  d = DriveRuntime{};
  d.retries = retries;
  d.bytesWritten = written;
}

}  // namespace

const pc::machine::DiskConfig* CurrentDisk(uint8_t drive) {
  drive = Physical(drive);
  const DriveConfig* c = DriveConfigOf(drive);
  if (!c) return nullptr;
  int index = pc::machine::State().diskIndex[drive];
  if (index < 0 || index >= static_cast<int>(c->disks.size())) return nullptr;
  return &c->disks[index];
}

DriveRuntime* Mounted(uint8_t drive) {
  const pc::machine::DiskConfig* disk = CurrentDisk(drive);
  DriveRuntime& d = Table().drives[Physical(drive)];
  if (!disk) {
    Unmount(d);
    return nullptr;
  }
  // The root is compared as well as the descriptor, so a disk change is noticed here at the next
  // use and the old root is closed.
  if (d.rootFd >= 0 && d.root == disk->root) return &d;
  Unmount(d);
  if (disk->create) {
    std::error_code ec;
    std::filesystem::create_directories(disk->root, ec);
    for (const std::string& name : disk->seedFiles) {
      const std::filesystem::path file = std::filesystem::path(disk->root) / name;
      // The unnamed stream creates an empty file and closes it at once; an existing file is not
      // truncated.
      if (!std::filesystem::exists(file, ec)) std::ofstream(file, std::ios::binary);
    }
  }
  d.rootFd = open(disk->root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  // The record stays unmounted with rootFd at -1, so the next call tries the folder again.
  if (d.rootFd < 0) return nullptr;
  d.root = disk->root;
  return &d;
}

const DriveConfig* DriveConfigOf(uint8_t drive) {
  if (drive >= 26) return nullptr;
  const auto& d = pc::machine::Machine().drives[drive];
  return d ? &*d : nullptr;
}

uint8_t DriveFromNumber(uint8_t number) {
  return number == 0 ? pc::machine::State().currentDrive : static_cast<uint8_t>(number - 1);
}

// With B: set up as a second letter of A:, drive 1 gives 0; a drive with no configuration comes
// back unchanged.
uint8_t Physical(uint8_t drive) {
  const DriveConfig* c = DriveConfigOf(drive);
  return c && c->unitOf ? static_cast<uint8_t>(c->unitOf - 'A') : drive;
}

uint16_t EnterDrive(uint8_t drive, bool write, int& rootFd) {
  if (!DriveConfigOf(drive)) return Failed(kInvalidDrive);
  // A one-floppy machine: using the other letter makes it the unit's owner (DOS would ask for the
  // disk to be put in; the disk simply stays).
  uint8_t unit = Physical(drive);
  pc::machine::State().unitOwner[unit] = drive;
  const DriveConfig* c = DriveConfigOf(unit);
  for (int attempt = 0;; ++attempt) {
    DriveRuntime& t = Table().drives[unit];
    // A readyAfter of 0 means retrying does not help. With 2, the first two attempts fail and the
    // third, after two retries, goes on to mount.
    bool notReady = c->faults.notReady && (c->faults.readyAfter == 0 || t.retries < c->faults.readyAfter);
    DriveRuntime* d = notReady ? nullptr : Mounted(drive);
    uint8_t code = kCritNotReady;
    if (d && write) {
      const pc::machine::DiskConfig* disk = CurrentDisk(drive);
      if (!(disk && disk->writeProtected)) {
        rootFd = d->rootFd;
        return 0;
      }
      code = kCritWriteProtect;
    } else if (d) {
      rootFd = d->rootFd;
      return 0;
    }
    // `attempt` counts within this call and bounds a handler that keeps asking for a retry;
    // `t.retries` lasts across calls, so a drive that has become ready stays so.
    CriticalOutcome outcome = attempt >= kRetryLimit ? CriticalOutcome::kFail
                                                     : RaiseCriticalError(drive, write, code);
    if (outcome != CriticalOutcome::kRetry) return Failed(CriticalCodeError(code));
    ++t.retries;
  }
}

void RefreshDrives() {
  for (auto& d : Table().drives) Unmount(d);
  ForgetHandleSizes();
}

void RereadDrives() { RefreshDrives(); }

void FlushDrives() {
  FlushHandleWrites();
  for (auto& d : Table().drives) FlushSidecar(d);
}

void EndDosProgram() {
  ResetHandles();
  FlushDrives();
  SetCriticalErrorHandler({});
}

void ResetDos() {
  ResetHandles();
  RefreshDrives();
  // RefreshDrives has already closed the roots, so overwriting the records leaks no descriptor; it
  // kept the counts, which this clears.
  for (auto& d : Table().drives) d = DriveRuntime{};  // fault counts from zero
  SetCriticalErrorHandler({});
  ClearCriticalEvents();
}

}  // namespace pc::dos

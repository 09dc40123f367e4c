// The records behind DOS file handles, and their host side: the position and the size a handle
// keeps, and the bytes it writes behind in large pieces, so that the many small writes of a DOS
// program reach the host as few large ones. What a program sees does not change: held-back
// writes reach the host before the handle closes or sets its date, before anything reads the
// file or asks its size, before a path call and before a child runs; a host failure then is
// reported by the handle's next write, its date set or its close. (Reads go to the host as the
// program asks: a large piece read ahead only adds a copy through memory the caches cannot hold.)
// Internal to platform/dos.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"

namespace pc::dos {

// How much a handle holds back at most: a piece the host takes in one call, small enough to stay
// in a core's own cache while it is filled and given.
inline constexpr size_t kHostPiece = size_t{256} << 10;

struct OpenFileRecord {
  int fd = -1;
  Device device = Device::kNone;
  dev_t hostDevice = 0;  // the host file, to find the other handles on it
  ino_t hostInode = 0;
  uint8_t drive = 0;
  uint8_t access = 0;
  std::string key;
  bool failRead = false, failWrite = false;
  bool archived = false;  // archive bit already set during this open
  bool written = false;  // the PC's clock dates the file when it is closed
  bool dateSet = false;  // a date set after the last write wins over the clock
  uint64_t dateGeneration = 0;  // a change since the date was set: the close sets it again
  time_t date = 0;
  // The file position is the record's own: reads and writes go to it with pread and pwrite, so
  // that no call needs lseek. (Descriptors are close-on-exec: no child shares them.)
  uint64_t position = 0;
  // The file's size as last seen, while sizeGeneration is current (see ChangeGeneration).
  uint64_t size = 0;
  uint64_t sizeGeneration = 0;
  // Bytes written from `pendingAt` on that the host has not been given yet.
  std::vector<uint8_t> pending;
  uint64_t pendingAt = 0;
  uint16_t writeError = 0;  // the host failed to take held-back bytes

  ~OpenFileRecord();
  void MarkWritten() {
    written = true;
    dateSet = false;
  }
};

// A record of a device (CON, AUX, PRN ...), which has no host file.
std::shared_ptr<OpenFileRecord> DeviceRecord(Device device, uint8_t access);
// The open-file table: slot i is handle i; handles may share a record (45h).
std::vector<std::shared_ptr<OpenFileRecord>>& HandleSlots();
OpenFileRecord* Get(Handle h);

// Moves on whenever a file may have changed other than by the one write that keeps track: a
// write or truncation through any handle, a create over a file, a child program's run. A
// record's size is trusted only while its generation is the current one.
uint64_t& ChangeGeneration();
// The size of the record's file, from the host when another change may have come between.
bool CurrentSize(OpenFileRecord& r, uint64_t& size);
// After this record's own change of size: every other record looks again, this one knows.
void SizeChangedTo(OpenFileRecord& r, uint64_t size);

// Gives the host the record's held-back bytes; returns the record's write error (0 when none).
uint16_t FlushPending(OpenFileRecord& r);
// Before the file is read, sized, truncated or dated: every handle on it gives the host what it
// holds.
void SettleFile(const OpenFileRecord& r);
// Writes at the record's position, holding small writes back; `done` is what was taken.
// Returns the record's write error when held-back bytes could not be given to the host.
uint16_t WriteBehind(OpenFileRecord& r, std::span<const uint8_t> data, size_t& done);

}  // namespace pc::dos

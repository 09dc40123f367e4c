// What the DOS layer keeps about each drive while programs run; shared by drives.cpp (mounting),
// disk_space.cpp and sidecar.cpp. Internal to platform/dos.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/dos/listing_cache.h"
#include "platform/machine/machine.h"

namespace pc::dos {

struct DriveRuntime {
  std::string root;  // host folder of the disk in use; empty: none mounted
  int rootFd = -1;
  bool sidecarLoaded = false;
  bool sidecarChanged = false;  // attributes not yet written (see FlushSidecar)
  std::map<std::string, uint8_t> attributes;
  std::string label;
  ListingCache listings;
  bool usageKnown = false;
  uint32_t usedClusters = 0;
  uint32_t usedAtMount = 0;
  uint64_t bytesWritten = 0;  // for the full-after fault
  uint32_t retries = 0;  // retries of the not-ready fault so far
};


// The disk in a drive (through its second letter too), or nullptr when there is none.
const pc::machine::DiskConfig* CurrentDisk(uint8_t drive);
// The runtime of a drive with its current disk's root open, or nullptr when it has no disk.
DriveRuntime* Mounted(uint8_t drive);
// Writes the sidecar when attributes changed since it was last written. Attributes are kept in
// memory and written where another program can look: before a child runs, at the end of a queue
// run and of the program, when the drives are read again and when a disk goes. A crash in between
// loses no file, only attributes not yet written.
void FlushSidecar(DriveRuntime& d);

}  // namespace pc::dos

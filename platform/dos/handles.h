// Shared by the DOS layer's files: the path of a DOS name on its drive, and the sidecar key.
#pragma once
#include <string>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_tree.h"

namespace pc::dos {

// A DOS path parsed and found on its drive, the drive entered (ready, and writable when the call
// writes).
struct Located {
  DosPath dos;
  HostPath host;
  int rootFd = -1;
  ListingCache* listings = nullptr;  // the drive's, to be told of changes made to its folder
  std::string key;  // "DIR\NAME" for the sidecar
};
// What a path call does to the disk. DOS finds the name before it writes, so a write-protected
// disk fails only a call that would write: a missing file is "not found", as on a writable disk.
enum class Access {
  kRead,
  kWrite,           // writes once the name's directory is found (a file created or emptied)
  kWriteExisting,   // writes only when the name is there (deleted, renamed, attributes set)
  kWriteMissing,    // writes only when the name is not there (a directory made)
};
// Errors as DOS gives them for path calls: an absent drive is kPathNotFound.
uint16_t Locate(std::string_view text, Access access, Located& where, bool wildcards = false);

// Closes every file handle and puts the five standard handles back.
void ResetHandles();
// Writes what open handles hold back (a failure is kept for the handle's close to report).
void FlushHandleWrites();
// Open handles look at their files' sizes again: something other than their own calls (a child
// program) may have changed them.
void ForgetHandleSizes();

}  // namespace pc::dos

// Shared by the DOS layer's files: the path of a DOS name on its drive, and the sidecar key.
#pragma once
#include <string>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_tree.h"

namespace pc::dos {

// A DOS path parsed and found on its drive, the drive entered (ready, and writable when asked).
struct Located {
  DosPath dos;
  HostPath host;
  int rootFd = -1;
  ListingCache* listings = nullptr;  // the drive's, to be told of changes made to its folder
  std::string key;  // "DIR\NAME" for the sidecar
};
// Errors as DOS gives them for path calls: an absent drive is kPathNotFound.
uint16_t Locate(std::string_view text, bool write, Located& where, bool wildcards = false);

// Closes every file handle and puts the five standard handles back.
void ResetHandles();
// Writes what open handles hold back (a failure is kept for the handle's close to report).
void FlushHandleWrites();
// Open handles look at their files' sizes again: something other than their own calls (a child
// program) may have changed them.
void ForgetHandleSizes();

}  // namespace pc::dos

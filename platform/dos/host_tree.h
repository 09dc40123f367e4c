// The other half of the security boundary: DOS path components found in a drive's host folder.
// Names match without regard to case; host names that are not 8.3 are invisible; every host
// access goes through the drive root's descriptor with openat2(RESOLVE_BENEATH), so neither
// ".." nor a symbolic link can lead outside the folder.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos_path.h"

namespace pc::dos {

struct HostEntry {
  std::string dosName;  // upper case
  std::string hostName;
  bool isDirectory = false;
};

// A host descriptor that closes itself when it goes.
struct HostFd {
  int fd = -1;
  HostFd() = default;
  explicit HostFd(int f) : fd(f) {}
  HostFd(HostFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  HostFd& operator=(HostFd&& other) noexcept;
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  ~HostFd() { Reset(); }
  void Reset();
};

// Opens `rel` (host names joined by '/', "" for the root) below the folder `rootFd` with
// open(2) flags; -1 with errno on failure, EXDEV or ELOOP when it would leave the folder.
int OpenBeneath(int rootFd, const std::string& rel, int flags, unsigned mode = 0644);

// The visible entries of a host directory, sorted by DOS name; of host names that differ only in
// case, the first in byte order is seen. Returns false when the directory cannot be read.
bool ListHostDirectory(int rootFd, const std::string& rel, std::vector<HostEntry>& entries);
// The same of the directory `rel` already open as `fd` (O_RDONLY), which it takes and closes;
// `shadowed` gets the DOS names that more than one host name answers to.
bool ListOpenDirectory(int rootFd, const std::string& rel, int fd, std::vector<HostEntry>& entries,
                       std::vector<std::string>* shadowed = nullptr);

// A parsed DOS path found in the host folder.
struct HostPath {
  std::string parentRel;  // host path of the directory that holds the last component
  std::string rel;  // host path of the last component (its host name when it exists)
  std::string name;  // last DOS name (upper case); empty for the root
  bool exists = false;
  bool isDirectory = false;  // the root counts as a directory
};

struct ListingCache;
// Finds the directories of `path` on the host, through the drive's cached listings;
// kPathNotFound when one is missing. The last component need not exist (`exists` tells); when it
// doesn't, `rel` is where it would be created, in upper case.
uint16_t FindHostPath(int rootFd, ListingCache& listings, const DosPath& path, HostPath& found);

std::string JoinHost(const std::string& dir, const std::string& name);

}  // namespace pc::dos

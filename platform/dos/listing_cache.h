// Directory listings of a drive's host folder kept between DOS calls, so that finding a name does
// not read its directory again. A listing is trusted while the directory's change time is what it
// was when the listing was read or last changed by the DOS layer itself (one fstat on a
// descriptor kept open); the DOS layer applies its own creates, renames and deletes to the
// listing, and anything else (a program writing into the folder, a test between two calls) moves
// the change time, so the directory is read again. The kernel stamps a change made after the time
// was looked at with a later time, even within one clock tick.
#pragma once
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/host_tree.h"

namespace pc::dos {

using DirectoryEntries = std::map<std::string, HostEntry>;  // by DOS name

struct CachedDirectory {
  HostFd fd;  // the directory as it was read
  timespec changed{};
  DirectoryEntries entries;
  // DOS names that more than one host name answers to: when the one seen goes, another is seen.
  std::vector<std::string> shadowed;
};

struct ListingCache {
  std::map<std::string, CachedDirectory> directories;  // by host path below the root
};

// The entries of the directory `rel`, read again when it changed; nullptr when it cannot be read.
const DirectoryEntries* CachedEntries(ListingCache& cache, int rootFd, const std::string& rel);

// The DOS layer's own changes to the directory `rel`, made since its entries were last asked for.
void NoteEntryAdded(ListingCache& cache, const std::string& rel, const HostEntry& entry);
void NoteEntryRemoved(ListingCache& cache, const std::string& rel, const std::string& dosName);

// Forgets the listings of `rel` and of every directory below it (a directory removed or renamed).
void ForgetListings(ListingCache& cache, const std::string& rel);

}  // namespace pc::dos

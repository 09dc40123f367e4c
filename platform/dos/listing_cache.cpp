#include "platform/dos/listing_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace pc::dos {
namespace {

// A drive whose program walks more directories than this starts the cache afresh: the
// descriptors kept open stay few.
constexpr size_t kMaxCachedDirectories = 64;

bool ChangeTime(int fd, timespec& changed) {
  struct stat st{};
  if (fstat(fd, &st) != 0 || st.st_nlink == 0) return false;
  changed = st.st_ctim;
  return true;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The cached directory `rel` with its change time taken again after the DOS layer's own change.
CachedDirectory* Changed(ListingCache& cache, const std::string& rel) {
  auto it = cache.directories.find(rel);
  if (it == cache.directories.end()) return nullptr;
  if (!ChangeTime(it->second.fd.fd, it->second.changed)) {
    ForgetListings(cache, rel);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

const DirectoryEntries* CachedEntries(ListingCache& cache, int rootFd, const std::string& rel) {
  if (auto it = cache.directories.find(rel); it != cache.directories.end()) {
    timespec now{};
    if (ChangeTime(it->second.fd.fd, now) && SameTime(now, it->second.changed)) return &it->second.entries;
    // What was below may be other directories now.
    ForgetListings(cache, rel);
  }
  if (cache.directories.size() >= kMaxCachedDirectories) cache.directories.clear();
  CachedDirectory d;
  d.fd = HostFd(OpenBeneath(rootFd, rel, O_RDONLY | O_DIRECTORY));
  // The time before the reading: a change while reading shows as a later time.
  if (d.fd.fd < 0 || !ChangeTime(d.fd.fd, d.changed)) return nullptr;
  std::vector<HostEntry> entries;
  const int listed = fcntl(d.fd.fd, F_DUPFD_CLOEXEC, 0);
  if (listed < 0 || !ListOpenDirectory(rootFd, rel, listed, entries, &d.shadowed)) return nullptr;
  for (HostEntry& e : entries) {
    std::string name = e.dosName;
    d.entries.emplace_hint(d.entries.end(), std::move(name), std::move(e));
  }
  return &cache.directories.insert_or_assign(rel, std::move(d)).first->second.entries;
}

void NoteEntryAdded(ListingCache& cache, const std::string& rel, const HostEntry& entry) {
  if (CachedDirectory* d = Changed(cache, rel)) d->entries.insert_or_assign(entry.dosName, entry);
}

void NoteEntryRemoved(ListingCache& cache, const std::string& rel, const std::string& dosName) {
  CachedDirectory* d = Changed(cache, rel);
  if (!d) return;
  if (std::find(d->shadowed.begin(), d->shadowed.end(), dosName) != d->shadowed.end()) {
    ForgetListings(cache, rel);  // the host name behind it comes to light: read the directory again
    return;
  }
  d->entries.erase(dosName);
}

void ForgetListings(ListingCache& cache, const std::string& rel) {
  if (rel.empty()) {
    cache.directories.clear();
    return;
  }
  cache.directories.erase(rel);
  const std::string below = rel + "/";
  auto it = cache.directories.lower_bound(below);
  while (it != cache.directories.end() && it->first.compare(0, below.size(), below) == 0) {
    it = cache.directories.erase(it);
  }
}

}  // namespace pc::dos

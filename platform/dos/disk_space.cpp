// Geometry and space of the drives: floppy formats, cluster sizes, free clusters from the
// configured free space or from what the folder holds, and the room a write has.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/dos/drive_runtime.h"
#include "platform/dos/drives.h"
#include "platform/dos/host_tree.h"

namespace pc::dos {
namespace {

using pc::machine::DriveConfig;
using pc::machine::DriveKind;
using pc::machine::FloppyFormat;

// Rounds up: with clusters of 1024 bytes, 0 bytes take none, 1 byte takes one and 1025 bytes take
// two.
uint32_t Clusters(uint64_t bytes, uint32_t clusterBytes) {
  return static_cast<uint32_t>((bytes + clusterBytes - 1) / clusterBytes);
}

// What the folder holds, in clusters: each file rounded up, one cluster per directory.
uint32_t CountUsed(int rootFd, const std::string& rel, uint32_t clusterBytes, int depth) {
  std::vector<HostEntry> entries;
  // A folder that cannot be listed, or lies more than 32 levels down, adds nothing for its
  // contents; its own cluster is still counted by the caller.
  if (depth > 32 || !ListHostDirectory(rootFd, rel, entries)) return 0;
  uint32_t used = 0;
  for (const auto& e : entries) {
    std::string path = JoinHost(rel, e.hostName);
    if (e.isDirectory) {
      used += 1 + CountUsed(rootFd, path, clusterBytes, depth + 1);
      continue;
    }
    int fd = OpenBeneath(rootFd, path, O_PATH);
    struct stat st{};
    if (fd >= 0 && fstat(fd, &st) == 0) used += Clusters(static_cast<uint64_t>(st.st_size), clusterBytes);
    if (fd >= 0) close(fd);
  }
  return used;
}

// Walks the folder only at the first question and then relies on the Account functions to keep the
// count current. Null when Mounted gives no drive.
DriveRuntime* Usage(uint8_t drive) {
  DriveRuntime* d = Mounted(drive);
  if (!d || d->usageKnown) return d;
  d->usedClusters = CountUsed(d->rootFd, "", DriveGeometry(drive).ClusterBytes(), 0);
  // The starting point from which FreeClusters measures changes when the free space is configured.
  d->usedAtMount = d->usedClusters;
  d->usageKnown = true;
  return d;
}

}  // namespace

// Floppy formats have fixed figures and ignore the configured size. Other drives are computed from
// totalBytes, or 100 MiB when none is given.
Geometry DriveGeometry(uint8_t drive) {
  Geometry g;
  const DriveConfig* c = DriveConfigOf(Physical(drive));
  if (!c) return g;
  switch (c->format) {
    case FloppyFormat::k360K: g.sectorsPerCluster = 2, g.totalClusters = 354, g.mediaDescriptor = 0xFD, g.sectorsPerFat = 2; return g;
    case FloppyFormat::k720K: g.sectorsPerCluster = 2, g.totalClusters = 713, g.mediaDescriptor = 0xF9, g.sectorsPerFat = 3; return g;
    case FloppyFormat::k1200K: g.sectorsPerCluster = 1, g.totalClusters = 2371, g.mediaDescriptor = 0xF9, g.sectorsPerFat = 7; return g;
    case FloppyFormat::k1440K: g.sectorsPerCluster = 1, g.totalClusters = 2847, g.mediaDescriptor = 0xF0, g.sectorsPerFat = 9; return g;
    case FloppyFormat::kNone: break;
  }
  uint64_t total = c->totalBytes.value_or(uint64_t{100} << 20);
  while (g.sectorsPerCluster < 64 && total / g.ClusterBytes() > 65524) g.sectorsPerCluster *= 2;
  // The cluster size stops growing at 64 sectors, so the count may still be too large and is cut.
  // With 512-byte sectors, 2 GiB makes 65536 clusters, which becomes 65535.
  g.totalClusters = static_cast<uint32_t>(std::min<uint64_t>(total / g.ClusterBytes(), 65535));
  // Two bytes per cluster, rounded up to whole sectors: 1000 clusters need 2000 bytes, so 4
  // sectors.
  g.sectorsPerFat = static_cast<uint16_t>((g.totalClusters * 2 + 511) / 512);
  if (c->kind == DriveKind::kBernoulli) g.mediaDescriptor = 0xFD;
  return g;
}

uint32_t FreeClusters(uint8_t drive) {
  const DriveConfig* c = DriveConfigOf(Physical(drive));
  DriveRuntime* d = Usage(drive);
  if (!c || !d) return 0;
  Geometry g = DriveGeometry(drive);
  int64_t free;
  // Configured free space moves with the use since the first count: 100 clusters free, 40 used
  // then and 45 now leave 95. The sums are signed because they can fall below zero before the
  // clamp.
  if (c->freeBytes) {
    free = static_cast<int64_t>(*c->freeBytes / g.ClusterBytes()) -
           (static_cast<int64_t>(d->usedClusters) - d->usedAtMount);
  } else {
    free = static_cast<int64_t>(g.totalClusters) - d->usedClusters;
  }
  if (c->kind == DriveKind::kCdrom) free = 0;
  return static_cast<uint32_t>(std::clamp<int64_t>(free, 0, g.totalClusters));
}

// How many of count bytes fit at position, which may be fewer than asked, or 0.
size_t WritableBytes(uint8_t drive, uint64_t size, uint64_t position, size_t count) {
  const DriveConfig* c = DriveConfigOf(Physical(drive));
  DriveRuntime* d = Usage(drive);
  if (!c || !d) return 0;
  if (c->faults.fullAfter) {
    uint64_t left = *c->faults.fullAfter > d->bytesWritten ? *c->faults.fullAfter - d->bytesWritten : 0;
    count = static_cast<size_t>(std::min<uint64_t>(count, left));
  }
  uint64_t end = position + count;
  // Overwriting inside the file needs no new cluster, so it works on a full drive.
  if (end <= size) return count;
  uint32_t cluster = DriveGeometry(drive).ClusterBytes();
  // Room is measured from the start of the file and includes the unused end of its last cluster.
  // With 1024-byte clusters, a 1500-byte file and one free cluster, room is 3072, so a write at
  // 1500 gets at most 1572 bytes.
  uint64_t room = (uint64_t{Clusters(size, cluster)} + FreeClusters(drive)) * cluster;
  if (end <= room) return count;
  return position >= room ? 0 : static_cast<size_t>(room - position);
}

void AccountFileSize(uint8_t drive, uint64_t before, uint64_t after) {
  DriveRuntime* d = Usage(drive);
  if (!d) return;
  uint32_t cluster = DriveGeometry(drive).ClusterBytes();
  // Only growth counts towards the fullAfter limit, and shrinking or deleting gives nothing back
  // to it.
  if (after > before) d->bytesWritten += after - before;
  int64_t delta = static_cast<int64_t>(Clusters(after, cluster)) - Clusters(before, cluster);
  d->usedClusters = static_cast<uint32_t>(std::max<int64_t>(0, d->usedClusters + delta));
}

void AccountDirectory(uint8_t drive, bool made) {
  DriveRuntime* d = Usage(drive);
  if (!d) return;
  // One cluster per directory, as CountUsed reckons. The count is unsigned, so it must not be
  // lowered below zero.
  if (made) ++d->usedClusters;
  else if (d->usedClusters) --d->usedClusters;
}

}  // namespace pc::dos

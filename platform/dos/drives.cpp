#include "platform/dos/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_tree.h"

namespace pc::dos {
namespace {

using pc::machine::DriveConfig;
using pc::machine::DriveKind;
using pc::machine::FloppyFormat;

struct DriveRuntime {
  std::string root;  // host folder of the disk in use; empty: none mounted
  int rootFd = -1;
  bool sidecarLoaded = false;
  std::map<std::string, uint8_t> attributes;
  std::string label;
  bool usageKnown = false;
  uint32_t usedClusters = 0;
  uint32_t usedAtMount = 0;
  uint64_t bytesWritten = 0;  // for the full-after fault
  uint32_t retries = 0;  // retries of the not-ready fault so far
};

struct DriveTable {
  std::array<DriveRuntime, 26> drives;
};

DriveTable& Table() {
  static DriveTable table;
  return table;
}

void Unmount(DriveRuntime& d) {
  if (d.rootFd >= 0) close(d.rootFd);
  uint32_t retries = d.retries;
  uint64_t written = d.bytesWritten;
  d = DriveRuntime{};
  d.retries = retries;
  d.bytesWritten = written;
}

const pc::machine::DiskConfig* CurrentDisk(uint8_t drive) {
  const DriveConfig* c = DriveConfigOf(drive);
  if (!c) return nullptr;
  int index = pc::machine::State().diskIndex[drive];
  if (index < 0 || index >= static_cast<int>(c->disks.size())) return nullptr;
  return &c->disks[index];
}

// The runtime of a drive with its current disk's root open, or nullptr when it has no disk.
DriveRuntime* Mounted(uint8_t drive) {
  const pc::machine::DiskConfig* disk = CurrentDisk(drive);
  DriveRuntime& d = Table().drives[drive];
  if (!disk) {
    Unmount(d);
    return nullptr;
  }
  if (d.rootFd >= 0 && d.root == disk->root) return &d;
  Unmount(d);
  if (disk->create) {
    std::error_code ec;
    std::filesystem::create_directories(disk->root, ec);
  }
  d.rootFd = open(disk->root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (d.rootFd < 0) return nullptr;
  d.root = disk->root;
  return &d;
}

void LoadSidecar(DriveRuntime& d) {
  if (d.sidecarLoaded) return;
  d.sidecarLoaded = true;
  d.attributes.clear();
  d.label.clear();
  int fd = OpenBeneath(d.rootFd, kSidecarName, O_RDONLY);
  if (fd < 0) return;
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(fd);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("label ", 0) == 0) {
      d.label = line.substr(6, 11);
    } else if (line.size() > 3 && line[2] == ' ') {
      unsigned value = std::strtoul(line.substr(0, 2).c_str(), nullptr, 16);
      d.attributes[line.substr(3)] = static_cast<uint8_t>(value & 0x27);
    }
  }
}

uint16_t SaveSidecar(DriveRuntime& d) {
  std::string text;
  if (!d.label.empty()) text += "label " + d.label + "\n";
  char hex[4];
  for (const auto& [key, value] : d.attributes) {
    if (!value) continue;
    std::snprintf(hex, sizeof hex, "%02X ", value);
    text += hex + key + "\n";
  }
  std::string temp = std::string(kSidecarName) + ".new";
  unlinkat(d.rootFd, temp.c_str(), 0);
  int fd = OpenBeneath(d.rootFd, temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return kAccessDenied;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = close(fd) == 0 && ok;
  if (!ok || renameat(d.rootFd, temp.c_str(), d.rootFd, kSidecarName) != 0) {
    unlinkat(d.rootFd, temp.c_str(), 0);
    return kAccessDenied;
  }
  return 0;
}

uint32_t Clusters(uint64_t bytes, uint32_t clusterBytes) {
  return static_cast<uint32_t>((bytes + clusterBytes - 1) / clusterBytes);
}

// What the folder holds, in clusters: each file rounded up, one cluster per directory.
uint32_t CountUsed(int rootFd, const std::string& rel, uint32_t clusterBytes, int depth) {
  std::vector<HostEntry> entries;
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

DriveRuntime* Usage(uint8_t drive) {
  DriveRuntime* d = Mounted(drive);
  if (!d || d->usageKnown) return d;
  d->usedClusters = CountUsed(d->rootFd, "", DriveGeometry(drive).ClusterBytes(), 0);
  d->usedAtMount = d->usedClusters;
  d->usageKnown = true;
  return d;
}

}  // namespace

const DriveConfig* DriveConfigOf(uint8_t drive) {
  if (drive >= 26) return nullptr;
  const auto& d = pc::machine::Machine().drives[drive];
  return d ? &*d : nullptr;
}

uint16_t EnterDrive(uint8_t drive, bool write, int& rootFd) {
  const DriveConfig* c = DriveConfigOf(drive);
  if (!c) return Failed(kInvalidDrive);
  for (int attempt = 0;; ++attempt) {
    DriveRuntime& t = Table().drives[drive];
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
    CriticalOutcome outcome = attempt >= kRetryLimit ? CriticalOutcome::kFail
                                                     : RaiseCriticalError(drive, write, code);
    if (outcome != CriticalOutcome::kRetry) return Failed(CriticalCodeError(code));
    ++t.retries;
  }
}

Geometry DriveGeometry(uint8_t drive) {
  Geometry g;
  const DriveConfig* c = DriveConfigOf(drive);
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
  g.totalClusters = static_cast<uint32_t>(std::min<uint64_t>(total / g.ClusterBytes(), 65535));
  g.sectorsPerFat = static_cast<uint16_t>((g.totalClusters * 2 + 511) / 512);
  if (c->kind == DriveKind::kBernoulli) g.mediaDescriptor = 0xFD;
  return g;
}

uint32_t FreeClusters(uint8_t drive) {
  const DriveConfig* c = DriveConfigOf(drive);
  DriveRuntime* d = Usage(drive);
  if (!c || !d) return 0;
  Geometry g = DriveGeometry(drive);
  int64_t free;
  if (c->freeBytes) {
    free = static_cast<int64_t>(*c->freeBytes / g.ClusterBytes()) -
           (static_cast<int64_t>(d->usedClusters) - d->usedAtMount);
  } else {
    free = static_cast<int64_t>(g.totalClusters) - d->usedClusters;
  }
  if (c->kind == DriveKind::kCdrom) free = 0;
  return static_cast<uint32_t>(std::clamp<int64_t>(free, 0, g.totalClusters));
}

size_t WritableBytes(uint8_t drive, uint64_t size, uint64_t position, size_t count) {
  const DriveConfig* c = DriveConfigOf(drive);
  DriveRuntime* d = Usage(drive);
  if (!c || !d) return 0;
  if (c->faults.fullAfter) {
    uint64_t left = *c->faults.fullAfter > d->bytesWritten ? *c->faults.fullAfter - d->bytesWritten : 0;
    count = static_cast<size_t>(std::min<uint64_t>(count, left));
  }
  uint64_t end = position + count;
  if (end <= size) return count;
  uint32_t cluster = DriveGeometry(drive).ClusterBytes();
  uint64_t room = (uint64_t{Clusters(size, cluster)} + FreeClusters(drive)) * cluster;
  if (end <= room) return count;
  return position >= room ? 0 : static_cast<size_t>(room - position);
}

void AccountFileSize(uint8_t drive, uint64_t before, uint64_t after) {
  DriveRuntime* d = Usage(drive);
  if (!d) return;
  uint32_t cluster = DriveGeometry(drive).ClusterBytes();
  if (after > before) d->bytesWritten += after - before;
  int64_t delta = static_cast<int64_t>(Clusters(after, cluster)) - Clusters(before, cluster);
  d->usedClusters = static_cast<uint32_t>(std::max<int64_t>(0, d->usedClusters + delta));
}

void AccountDirectory(uint8_t drive, bool made) {
  DriveRuntime* d = Usage(drive);
  if (!d) return;
  if (made) ++d->usedClusters;
  else if (d->usedClusters) --d->usedClusters;
}

uint8_t StoredAttributes(uint8_t drive, const std::string& key) {
  DriveRuntime* d = Mounted(drive);
  if (!d) return 0;
  LoadSidecar(*d);
  auto it = d->attributes.find(key);
  return it == d->attributes.end() ? 0 : it->second;
}

uint16_t StoreAttributes(uint8_t drive, const std::string& key, uint8_t attributes) {
  DriveRuntime* d = Mounted(drive);
  if (!d) return kNotReady;
  LoadSidecar(*d);
  attributes &= 0x27;
  auto it = d->attributes.find(key);
  if ((it == d->attributes.end() ? 0 : it->second) == attributes) return 0;
  if (attributes) d->attributes[key] = attributes;
  else d->attributes.erase(key);
  return SaveSidecar(*d);
}

void ForgetAttributes(uint8_t drive, const std::string& key) { StoreAttributes(drive, key, 0); }

void MoveAttributes(uint8_t drive, const std::string& from, const std::string& to) {
  DriveRuntime* d = Mounted(drive);
  if (!d) return;
  LoadSidecar(*d);
  std::map<std::string, uint8_t> moved;
  for (auto it = d->attributes.begin(); it != d->attributes.end();) {
    const std::string& k = it->first;
    if (k == from || (k.size() > from.size() && k.compare(0, from.size(), from) == 0 && k[from.size()] == '\\')) {
      moved[to + k.substr(from.size())] = it->second;
      it = d->attributes.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [k, v] : moved) d->attributes[k] = v;
  SaveSidecar(*d);
}

std::string StoredLabel(uint8_t drive) {
  DriveRuntime* d = Mounted(drive);
  if (!d) return "";
  LoadSidecar(*d);
  if (!d->label.empty()) return d->label;
  const DriveConfig* c = DriveConfigOf(drive);
  return c ? c->label : "";
}

uint16_t StoreLabel(uint8_t drive, const std::string& label) {
  DriveRuntime* d = Mounted(drive);
  if (!d) return kNotReady;
  LoadSidecar(*d);
  d->label = label.substr(0, 11);
  return SaveSidecar(*d);
}

void RefreshDrives() {
  for (auto& d : Table().drives) {
    Unmount(d);
    d.retries = 0;
    d.bytesWritten = 0;
  }
}

}  // namespace pc::dos

#include "platform/dos/handles.h"

namespace pc::dos {

void ResetDos() {
  ResetHandles();
  RefreshDrives();
  SetCriticalErrorHandler({});
  ClearCriticalEvents();
}

}  // namespace pc::dos

// The sidecar at each disk's root: the attributes of its files and its volume label, kept in
// memory while the program runs and written whole and renamed into place at the flush points.
#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include "platform/dos/dos.h"
#include "platform/dos/drive_runtime.h"
#include "platform/dos/drives.h"
#include "platform/dos/host_tree.h"

namespace pc::dos {
namespace {

// Does nothing once sidecarLoaded is set; the functions below that read or change the label or the
// attributes call it first.
void LoadSidecar(DriveRuntime& d) {
  if (d.sidecarLoaded) return;
  // Set before the open, so a disk without a sidecar counts as loaded and empty and is not looked
  // up again on each call.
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
      // Two hex digits, a blank, then the key: "21 NAME" stores 21h under NAME. The mask 27h keeps
      // read-only, hidden, system and archive; the label (08h) and directory (10h) bits are
      // dropped.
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
    // A loaded line can mask down to 0; it is not written back.
    if (!value) continue;
    std::snprintf(hex, sizeof hex, "%02X ", value);
    text += hex + key + "\n";
  }
  std::string temp = std::string(kSidecarName) + ".new";
  // A leftover temporary file would make the O_EXCL open below fail.
  unlinkat(d.rootFd, temp.c_str(), 0);
  int fd = OpenBeneath(d.rootFd, temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return kAccessDenied;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close stands first so that it runs even after a short write.
  ok = close(fd) == 0 && ok;
  // The rename replaces the old sidecar in one step, so a failure before it leaves the old one
  // whole.
  if (!ok || renameat(d.rootFd, temp.c_str(), d.rootFd, kSidecarName) != 0) {
    unlinkat(d.rootFd, temp.c_str(), 0);
    return kAccessDenied;
  }
  d.sidecarChanged = false;
  return 0;
}

}  // namespace

// A failed save leaves sidecarChanged set, so the next flush tries again.
void FlushSidecar(DriveRuntime& d) {
  if (d.sidecarChanged && d.rootFd >= 0) SaveSidecar(d);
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
  // An unchanged value does not mark the sidecar, which spares a rewrite at the next flush.
  if ((it == d->attributes.end() ? 0 : it->second) == attributes) return 0;
  if (attributes) d->attributes[key] = attributes;
  else d->attributes.erase(key);
  d->sidecarChanged = true;
  return 0;
}

void ForgetAttributes(uint8_t drive, const std::string& key) { StoreAttributes(drive, key, 0); }

void MoveAttributes(uint8_t drive, const std::string& from, const std::string& to) {
  DriveRuntime* d = Mounted(drive);
  if (!d) return;
  LoadSidecar(*d);
  // The keys of the name and of what lies below it all start with the name, and sort together.
  std::map<std::string, uint8_t> moved;
  for (auto it = d->attributes.lower_bound(from);
       it != d->attributes.end() && it->first.compare(0, from.size(), from) == 0;) {
    const std::string& k = it->first;
    if (k.size() == from.size() || k[from.size()] == '\\') {
      moved[to + k.substr(from.size())] = it->second;
      it = d->attributes.erase(it);
    } else {
      // Step over, not stop: for FOO, the key FOO.TXT sorts between FOO and FOO\BAR, so matches
      // may still follow a key that merely shares the prefix.
      ++it;
    }
  }
  // Added only after the walk, since a new key could fall inside the range being walked. An entry
  // already under the new key is overwritten.
  for (const auto& [k, v] : moved) d->attributes[k] = v;
  if (!moved.empty()) d->sidecarChanged = true;
}

// The sidecar's label wins, then the current disk's configured one, then the drive's; an empty
// label counts as none.
std::string StoredLabel(uint8_t drive) {
  DriveRuntime* d = Mounted(drive);
  if (!d) return "";
  LoadSidecar(*d);
  if (!d->label.empty()) return d->label;
  const pc::machine::DiskConfig* disk = CurrentDisk(drive);
  if (disk && !disk->label.empty()) return disk->label;
  const pc::machine::DriveConfig* c = DriveConfigOf(Physical(drive));
  return c ? c->label : "";
}

// Unlike an attribute, a label is saved at once, and that save also writes the attribute changes
// still pending.
uint16_t StoreLabel(uint8_t drive, const std::string& label) {
  DriveRuntime* d = Mounted(drive);
  if (!d) return kNotReady;
  LoadSidecar(*d);
  d->label = label.substr(0, 11);
  return SaveSidecar(*d);
}

}  // namespace pc::dos

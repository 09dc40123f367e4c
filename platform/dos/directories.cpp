// Names in directories: delete, rename, attributes, make, remove and change directories, drives.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_time.h"
#include "platform/dos/drives.h"
#include "platform/dos/handles.h"
#include "platform/dos/listing_cache.h"

namespace pc::dos {
namespace {

// The host directory holding the last component, as a descriptor for the *at calls.
uint16_t OpenParent(const Located& where, HostFd& parent) {
  // O_PATH gives a descriptor that can only serve as a base for the *at calls, so the directory
  // itself need not be readable. O_DIRECTORY makes the open fail when the name is something other
  // than a directory.
  parent = HostFd(OpenBeneath(where.rootFd, where.host.parentRel, O_PATH | O_DIRECTORY));
  return parent.fd < 0 ? Failed(kPathNotFound) : 0;
}

// The last component as the host spells it, for calls on an entry that exists: "Games/Save.dat"
// gives "Save.dat", and a path without a slash is returned whole. Names about to be made come from
// dos.parts.back() instead.
std::string HostName(const Located& where) {
  auto slash = where.host.rel.rfind('/');
  return slash == std::string::npos ? where.host.rel : where.host.rel.substr(slash + 1);
}

// A file that cannot be opened or examined counts as 0 bytes, so the accounting then gives back no
// clusters for it.
uint64_t HostSize(const Located& where) {
  int fd = OpenBeneath(where.rootFd, where.host.rel, O_PATH);
  struct stat st{};
  uint64_t size = (fd >= 0 && fstat(fd, &st) == 0) ? static_cast<uint64_t>(st.st_size) : 0;
  if (fd >= 0) close(fd);
  return size;
}

}  // namespace

// Checks run from the DOS side to the host side, and the bookkeeping changes only after the host
// has really removed the file. A device, the root and a directory are all refused with access
// denied.
uint16_t DeleteFile(std::string_view path) {
  Located where;
  if (uint16_t e = Locate(path, Access::kWriteExisting, where)) return e;
  if (where.dos.device != Device::kNone || where.dos.parts.empty()) return Failed(kAccessDenied);
  if (!where.host.exists) return Failed(kFileNotFound);
  if (where.host.isDirectory) return Failed(kAccessDenied);
  // The read-only bit lives in the stored attributes, which unlinkat knows nothing about, so it
  // has to be tested here.
  if (StoredAttributes(where.dos.drive, where.key) & kAttrReadOnly) return Failed(kAccessDenied);
  HostFd parent;
  if (uint16_t e = OpenParent(where, parent)) return e;
  // The size must be taken before the unlink, because afterwards there is no name left to ask.
  uint64_t size = HostSize(where);
  if (unlinkat(parent.fd, HostName(where).c_str(), 0) != 0) return Failed(kAccessDenied);
  NoteEntryRemoved(*where.listings, where.host.parentRel, where.host.name);
  AccountFileSize(where.dos.drive, size, 0);
  ForgetAttributes(where.dos.drive, where.key);
  return 0;
}

// Moves a file or renames a directory within one drive. Both paths are parsed first, so that names
// on two drives are answered with kNotSameDevice before either is looked up.
uint16_t RenameFile(std::string_view from, std::string_view to) {
  DosPath a, b;
  if (uint16_t e = ParseDosPath(from, a)) return Failed(e);
  // For the new name, "file not found" would make no sense, so a bad one is reported as a missing
  // path.
  if (uint16_t e = ParseDosPath(to, b)) return Failed(e == kFileNotFound ? uint16_t{kPathNotFound} : e);
  if (a.drive != b.drive) return Failed(kNotSameDevice);
  Located src, dst;
  if (uint16_t e = Locate(from, Access::kWriteExisting, src)) return e;
  if (uint16_t e = Locate(to, Access::kRead, dst)) return e;
  if (src.dos.device != Device::kNone || src.dos.parts.empty()) return Failed(kAccessDenied);
  if (!src.host.exists) return Failed(kFileNotFound);
  // An existing target is refused: a rename does not overwrite.
  if (dst.dos.device != Device::kNone || dst.dos.parts.empty() || dst.host.exists) {
    return Failed(kAccessDenied);
  }
  if (StoredAttributes(src.dos.drive, src.key) & kAttrReadOnly) return Failed(kAccessDenied);
  if (src.host.isDirectory) {
    // A directory keeps its place: only its name changes.
    if (src.host.parentRel != dst.host.parentRel) return Failed(kAccessDenied);
  }
  HostFd p1, p2;
  if (uint16_t e = OpenParent(src, p1)) return e;
  if (uint16_t e = OpenParent(dst, p2)) return e;
  // Never replace a host name that DOS cannot see.
  if (syscall(SYS_renameat2, p1.fd, HostName(src).c_str(), p2.fd, dst.dos.parts.back().c_str(),
              RENAME_NOREPLACE) != 0) {
    return Failed(kAccessDenied);
  }
  // The cache follows the host in this order: the old name leaves its parent's listing, a
  // directory also loses the listings kept under its old path, and then the new name is added. The
  // attributes are stored by key, so they have to move to the new one.
  NoteEntryRemoved(*src.listings, src.host.parentRel, src.host.name);
  if (src.host.isDirectory) ForgetListings(*src.listings, src.host.rel);
  NoteEntryAdded(*dst.listings, dst.host.parentRel, {dst.host.name, dst.host.name, src.host.isDirectory});
  MoveAttributes(src.dos.drive, src.key, dst.key);
  return 0;
}

// The result is cleared first, so a failed call leaves 0. A device succeeds with 0, while the root
// directory is reported as not found.
uint16_t GetAttributes(std::string_view path, uint8_t& attributes) {
  attributes = 0;
  Located where;
  if (uint16_t e = Locate(path, Access::kRead, where)) return e;
  if (where.dos.device != Device::kNone) return 0;
  if (where.dos.parts.empty()) return Failed(kFileNotFound);
  if (!where.host.exists) return Failed(kFileNotFound);
  attributes = StoredAttributes(where.dos.drive, where.key);
  // The directory bit comes from the host entry; SetAttributes masks it out before storing.
  if (where.host.isDirectory) attributes |= kAttrDirectory;
  return 0;
}

uint16_t SetAttributes(std::string_view path, uint8_t attributes) {
  Located where;
  if (uint16_t e = Locate(path, Access::kWriteExisting, where)) return e;
  if (where.dos.device != Device::kNone || where.dos.parts.empty()) return Failed(kAccessDenied);
  if (!where.host.exists) return Failed(kFileNotFound);
  // The volume bit is always refused. The directory bit is accepted only for what already is a
  // directory: 11h on a directory passes and stores 01h, while 10h on a file or 18h on a directory
  // fails.
  if (attributes & (kAttrVolume | kAttrDirectory)) {
    if (!(where.host.isDirectory && (attributes & (kAttrVolume | kAttrDirectory)) == kAttrDirectory)) {
      return Failed(kAccessDenied);
    }
  }
  // 27h keeps read-only, hidden, system and archive (01h + 02h + 04h + 20h).
  if (StoreAttributes(where.dos.drive, where.key, attributes & 0x27)) return Failed(kAccessDenied);
  return 0;
}

uint16_t MakeDirectory(std::string_view path) {
  Located where;
  if (uint16_t e = Locate(path, Access::kWriteMissing, where)) return Failed(e == kFileNotFound ? uint16_t{kPathNotFound} : e);
  if (where.dos.device != Device::kNone || where.dos.parts.empty() || where.host.exists) {
    return Failed(kAccessDenied);
  }
  // ChangeDirectory has the same limit, so a directory too deep to become current cannot be made
  // either.
  if (where.key.size() > kMaxDirectoryText) return Failed(kPathNotFound);
  // A new directory takes one cluster, which AccountDirectory books below, so a full drive refuses
  // it.
  if (FreeClusters(where.dos.drive) == 0) return Failed(kAccessDenied);
  HostFd parent;
  if (uint16_t e = OpenParent(where, parent)) return e;
  if (mkdirat(parent.fd, where.dos.parts.back().c_str(), 0755) != 0) return Failed(kAccessDenied);
  NoteEntryAdded(*where.listings, where.host.parentRel, {where.host.name, where.host.name, true});
  StampWithClock(parent.fd, where.dos.parts.back().c_str());
  AccountDirectory(where.dos.drive, true);
  return 0;
}

// A missing name and a plain file both give "path not found". The root passes that test as an
// existing directory and is then refused with access denied.
uint16_t RemoveDirectory(std::string_view path) {
  Located where;
  if (uint16_t e = Locate(path, Access::kWriteExisting, where)) return Failed(e == kFileNotFound ? uint16_t{kPathNotFound} : e);
  if (where.dos.device != Device::kNone || !where.host.exists || !where.host.isDirectory) {
    return Failed(kPathNotFound);
  }
  if (where.dos.parts.empty()) return Failed(kAccessDenied);
  const std::string& current = pc::machine::State().currentDirectory[where.dos.drive];
  // Neither the drive's current directory nor a parent of it may go. With GAMES\SAVE current,
  // removing GAMES is refused because the character after the prefix is a backslash; with GAMES2
  // current it is allowed, as that character is '2'.
  if (current == where.key ||
      (current.size() > where.key.size() && current.compare(0, where.key.size(), where.key) == 0 &&
       current[where.key.size()] == '\\')) {
    return Failed(kRemoveCurrentDirectory);
  }
  HostFd parent;
  if (uint16_t e = OpenParent(where, parent)) return e;
  if (unlinkat(parent.fd, HostName(where).c_str(), AT_REMOVEDIR) != 0) {
    return Failed(kAccessDenied);  // not empty (also of names DOS cannot see)
  }
  // Two parts of the cache are stale now: the entry in the parent's listing and the listings of
  // the removed directory itself.
  NoteEntryRemoved(*where.listings, where.host.parentRel, where.host.name);
  ForgetListings(*where.listings, where.host.rel);
  AccountDirectory(where.dos.drive, false);
  ForgetAttributes(where.dos.drive, where.key);
  return 0;
}

uint16_t ChangeDirectory(std::string_view path) {
  Located where;
  if (uint16_t e = Locate(path, Access::kRead, where)) return Failed(e == kFileNotFound ? uint16_t{kPathNotFound} : e);
  if (where.dos.device != Device::kNone || !where.host.exists || !where.host.isDirectory) {
    return Failed(kPathNotFound);
  }
  if (where.key.size() > kMaxDirectoryText) return Failed(kPathNotFound);
  // Each drive has its own current directory. Naming another drive here changes that drive's
  // directory and leaves currentDrive alone.
  pc::machine::State().currentDirectory[where.dos.drive] = where.key;
  return 0;
}

// Answers from the machine's state without looking at the host folder. The text is cleared first,
// so an invalid drive leaves it empty.
uint16_t GetCurrentDirectory(uint8_t drive, std::string& directory) {
  directory.clear();
  uint8_t d = DriveFromNumber(drive);
  if (!DriveConfigOf(d)) return Failed(kInvalidDrive);
  directory = pc::machine::State().currentDirectory[d];
  return 0;
}

uint8_t GetCurrentDrive() { return pc::machine::State().currentDrive; }

// A drive that does not exist is ignored without an error; the caller learns of it only by asking
// for the current drive. The count is returned either way.
uint8_t SelectDrive(uint8_t drive) {
  if (DriveConfigOf(drive)) pc::machine::State().currentDrive = drive;
  const auto& m = pc::machine::Machine();
  // The count is the larger of the configured last drive and the highest drive present: last drive
  // E gives 5, but with a drive G: it becomes 7.
  int count = m.dos.lastDrive - 'A' + 1;
  for (int i = 0; i < 26; ++i) {
    if (m.drives[i]) count = std::max(count, i + 1);
  }
  return static_cast<uint8_t>(count);
}

}  // namespace pc::dos

/*
 * Finds DOS names in a drive's host folder and opens host files without leaving it. FindHostPath
 * walks a parsed path one part at a time, looking each up in the cached listing of the directory
 * reached so far; ListOpenDirectory makes such listings from the names DOS can see. Opens go
 * through OpenBeneath, which lets the kernel confine the path and falls back to OpenNoLinks where
 * openat2 is absent.
 */
#include "platform/dos/host_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/listing_cache.h"

namespace pc::dos {
namespace {

// Without openat2 (old kernels) every symbolic link is refused: walk one name at a time.
int OpenNoLinks(int rootFd, const std::string& rel, int flags, unsigned mode) {
  // A copy, because the loop closes each descriptor once it has stepped past it, and the caller's
  // root must stay open.
  int fd = fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
  size_t start = 0;
  while (fd >= 0) {
    size_t slash = rel.find('/', start);
    std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == ".." ) {
      close(fd);
      errno = EXDEV;
      return -1;
    }
    bool last = slash == std::string::npos;
    // For "A/B/C.TXT", A and B are opened only as places to go on from, and C.TXT gets the
    // caller's flags. O_NOFOLLOW covers just the final name of an open, which is why each name
    // needs its own.
    int next = openat(fd, part.c_str(), (last ? flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC, mode);
    // close may change errno, and the caller needs the one from openat.
    int saved = errno;
    close(fd);
    errno = saved;
    fd = next;
    if (last) break;
    start = slash + 1;
  }
  return fd;
}

}  // namespace

HostFd& HostFd::operator=(HostFd&& other) noexcept {
  if (this != &other) {
    Reset();
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

void HostFd::Reset() {
  if (fd >= 0) close(fd);
  fd = -1;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

int OpenBeneath(int rootFd, const std::string& rel, int flags, unsigned mode) {
  std::string path = rel.empty() ? "." : rel;
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  // openat2 refuses a mode when nothing is to be created, unlike open, which ignores it.
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  long fd = syscall(SYS_openat2, rootFd, path.c_str(), &how, sizeof how);
  if (fd < 0 && errno == ENOSYS) {
    if (rel.empty()) return fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    return OpenNoLinks(rootFd, rel, flags, mode);
  }
  return static_cast<int>(fd);
}

bool ListHostDirectory(int rootFd, const std::string& rel, std::vector<HostEntry>& entries) {
  int fd = OpenBeneath(rootFd, rel, O_RDONLY | O_DIRECTORY);
  return fd >= 0 && ListOpenDirectory(rootFd, rel, fd, entries);
}

bool ListOpenDirectory(int rootFd, const std::string& rel, int fd, std::vector<HostEntry>& entries,
                       std::vector<std::string>* shadowed) {
  entries.clear();
  // On success the stream owns fd and closedir closes it; on failure fd is still ours to close.
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == ".." || !IsValidDosName(name) || DeviceOf(name) != Device::kNone) {
      continue;
    }
    HostEntry e{CanonicalDosName(name), name, false};
    if (d->d_type == DT_DIR) {
      e.isDirectory = true;
    } else if (d->d_type != DT_REG) {
      // Links, and file systems that do not say: look, staying inside the folder.
      int f = OpenBeneath(rootFd, JoinHost(rel, name), O_PATH);
      if (f < 0) continue;
      struct stat st{};
      bool ok = fstat(f, &st) == 0;
      close(f);
      // A link that OpenNoLinks opened with O_PATH shows up here as the link itself, neither
      // directory nor file, and is left out.
      if (!ok || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) continue;
      e.isDirectory = S_ISDIR(st.st_mode);
    }
    entries.push_back(std::move(e));
  }
  closedir(dir);
  // Puts names that are equal for DOS side by side, the one to keep first: FOO.TXT sorts before
  // foo.txt, since capitals have lower byte values. The two steps below rely on this order.
  std::sort(entries.begin(), entries.end(), [](const HostEntry& a, const HostEntry& b) {
    return a.dosName != b.dosName ? a.dosName < b.dosName : a.hostName < b.hostName;
  });
  // Must come before the erase, which removes the duplicates it looks for.
  for (size_t i = 1; shadowed && i < entries.size(); ++i) {
    if (entries[i].dosName == entries[i - 1].dosName) shadowed->push_back(entries[i].dosName);
  }
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const HostEntry& a, const HostEntry& b) {
                              return a.dosName == b.dosName;
                            }),
                entries.end());
  return true;
}

// Starts as the root, which is the answer for a path without parts. With a host directory "games",
// the parts GAMES and NEW.TXT lead to parentRel "games" and rel "games/NEW.TXT", with exists false
// if no such file is listed.
uint16_t FindHostPath(int rootFd, ListingCache& listings, const DosPath& path, HostPath& found) {
  found = HostPath{};
  found.isDirectory = true;
  found.exists = true;
  for (size_t i = 0; i < path.parts.size(); ++i) {
    bool last = i + 1 == path.parts.size();
    const DirectoryEntries* entries = CachedEntries(listings, rootFd, found.rel);
    if (!entries) return kPathNotFound;
    const std::string& want = path.parts[i];
    auto it = entries->find(want);
    bool hit = it != entries->end();
    found.parentRel = found.rel;
    found.name = want;
    if (!last) {
      if (!hit || !it->second.isDirectory) return kPathNotFound;
      found.rel = JoinHost(found.rel, it->second.hostName);
      continue;
    }
    found.exists = hit;
    found.isDirectory = hit && it->second.isDirectory;
    found.rel = JoinHost(found.parentRel, hit ? it->second.hostName : want);
  }
  return 0;
}

}  // namespace pc::dos

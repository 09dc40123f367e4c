// Find-first/next: a snapshot of the matching entries taken at find-first, in name order.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_time.h"
#include "platform/dos/drives.h"
#include "platform/dos/handles.h"
#include "platform/dos/listing_cache.h"
#include "platform/dos/volume_label.h"

namespace pc::dos {
namespace {

// Held through FindData::search. Copies of a FindData share it, so advancing one advances the
// others.
struct Snapshot {
  std::deque<FindData> entries;
};

// A name in its 11-character directory form: name padded to 8, extension to 3.
std::string FcbForm(std::string_view name, bool pattern) {
  std::string out(11, ' ');
  // Splitting at the dot would leave these two names blank.
  if (name == "." || name == "..") {
    for (size_t i = 0; i < name.size(); ++i) out[i] = '.';
    return out;
  }
  auto dot = name.find('.');
  std::string_view fields[2] = {name.substr(0, dot),
                                dot == std::string_view::npos ? "" : name.substr(dot + 1)};
  size_t start[2] = {0, 8}, width[2] = {8, 3};
  for (int f = 0; f < 2; ++f) {
    // Characters beyond the field are cut off: "LONGFILENAME.TEXT" becomes "LONGFILETEX".
    for (size_t i = 0; i < fields[f].size() && i < width[f]; ++i) {
      if (pattern && fields[f][i] == '*') {
        for (size_t j = i; j < width[f]; ++j) out[start[f] + j] = '?';
        break;
      }
      out[start[f] + i] = fields[f][i];
    }
  }
  return out;
}

}  // namespace

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  std::string p = FcbForm(UpperDosName(pattern), true), n = FcbForm(UpperDosName(name), false);
  for (size_t i = 0; i < 11; ++i) {
    // A question mark also matches the padding blanks, so "A?.TXT" finds "A.TXT" and "*.*" finds
    // names without an extension. A lone "*" leaves the extension blank and finds only such names.
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

uint16_t FindFirst(std::string_view pattern, uint8_t attributeMask, FindData& found) {
  found = FindData{};
  Located where;
  if (uint16_t e = Locate(pattern, Access::kRead, where, true)) {
    // A search that finds nothing reports "no more files" rather than a missing file.
    return e == kFileNotFound ? Failed(kNoMoreFiles) : e;
  }
  auto snapshot = std::make_shared<Snapshot>();
  // The volume bit overrides the other bits of the mask.
  if (attributeMask & kAttrVolume) {
    // The volume label only, in the form the directory entry gives it.
    std::string label = StoredLabel(where.dos.drive);
    if (label.empty()) return Failed(kNoMoreFiles);
    FindData d;
    d.attributes = kAttrVolume;
    d.name = PackedLabel(label);
    snapshot->entries.push_back(d);
  } else if (where.dos.device != Device::kNone) {
    FindData d;
    d.name = where.dos.parts.back();
    HostTimeToDos(std::time(nullptr), d.date, d.time);
    snapshot->entries.push_back(d);
  } else {
    std::string want = where.dos.parts.empty() ? "*.*" : where.dos.parts.back();
    std::string dirRel = where.dos.parts.empty() ? where.host.rel : where.host.parentRel;
    std::vector<std::string> dirParts = where.dos.parts;
    if (!dirParts.empty()) dirParts.pop_back();
    if (where.dos.parts.empty()) return Failed(kNoMoreFiles);
    const DirectoryEntries* entries = CachedEntries(*where.listings, where.rootFd, dirRel);
    if (!entries) return Failed(kPathNotFound);
    // The attributes that keep an entry out unless the caller asked for them. With mask 02h this
    // is 14h: hidden files are listed, system files and directories are not. Read-only and archive
    // never exclude an entry.
    uint8_t hidden = static_cast<uint8_t>(~attributeMask & (kAttrHidden | kAttrSystem | kAttrDirectory));
    auto add = [&](const std::string& name, const std::string& rel, uint8_t attributes) {
      if ((attributes & hidden) || !MatchesDosPattern(want, name)) return;
      FindData d;
      d.name = name;
      d.attributes = attributes;
      // An entry that cannot be opened is still listed, with size and date left at their defaults.
      int fd = OpenBeneath(where.rootFd, rel, O_PATH);
      struct stat st{};
      if (fd >= 0 && fstat(fd, &st) == 0) {
        HostTimeToDos(st.st_mtime, d.date, d.time);
        if (!(attributes & kAttrDirectory)) {
          // The size field has 32 bits, so larger files show FFFFFFFFh instead of a wrapped value.
          d.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
        }
      }
      if (fd >= 0) close(fd);
      snapshot->entries.push_back(d);
    };
    // The root directory has no dot entries.
    if (!dirParts.empty()) {
      add(".", dirRel, kAttrDirectory);
      add("..", dirRel, kAttrDirectory);
    }
    std::string prefix = JoinParts(dirParts);
    for (const auto& entry : *entries) {
      const HostEntry& e = entry.second;
      // Must have the same form as the key Locate builds, for example "DIR\NAME", or the stored
      // attributes are not found.
      std::string key = prefix.empty() ? e.dosName : prefix + "\\" + e.dosName;
      uint8_t attributes = StoredAttributes(where.dos.drive, key);
      if (e.isDirectory) attributes |= kAttrDirectory;
      add(e.dosName, JoinHost(dirRel, e.hostName), attributes);
    }
  }
  if (snapshot->entries.empty()) return Failed(kNoMoreFiles);
  found.search = snapshot;
  // The first match is delivered like the later ones, so FindNext alone takes entries off the
  // snapshot.
  return FindNext(found);
}

uint16_t FindNext(FindData& found) {
  auto snapshot = std::static_pointer_cast<Snapshot>(found.search);
  if (!snapshot || snapshot->entries.empty()) return Failed(kNoMoreFiles);
  FindData next = std::move(snapshot->entries.front());
  snapshot->entries.pop_front();
  // The snapshot has to move into the new result before found is overwritten, as the stored
  // entries carry no search of their own and the next call would find nothing.
  next.search = std::move(found.search);
  found = std::move(next);
  return 0;
}

}  // namespace pc::dos

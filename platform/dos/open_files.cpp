#include "platform/dos/open_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/dos_time.h"
#include "platform/machine/machine.h"

namespace pc::dos {
namespace {

bool SameFile(const OpenFileRecord& a, const OpenFileRecord& b) {
  return a.fd >= 0 && b.fd >= 0 && a.hostDevice == b.hostDevice && a.hostInode == b.hostInode;
}

// Every record on the host file of `r` (itself included), once each.
template <typename Visit>
void ForEachOnFile(const OpenFileRecord& r, Visit visit) {
  const auto& slots = HandleSlots();
  for (size_t i = 0; i < slots.size(); ++i) {
    OpenFileRecord* other = slots[i].get();
    if (!other || !SameFile(*other, r)) continue;
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = slots[j].get() == other;
    if (!seen) visit(*other);
  }
}

bool WriteAll(int fd, const uint8_t* data, size_t count, uint64_t at) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = pwrite(fd, data + done, count - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// pread until `count` bytes or the end of the file; -1 on a failure with nothing read.
ssize_t ReadAll(int fd, uint8_t* data, size_t count, uint64_t at) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd, data + done, count - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && done == 0) return -1;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

std::shared_ptr<OpenFileRecord> DeviceRecord(Device device, uint8_t access) {
  auto r = std::make_shared<OpenFileRecord>();
  r->device = device;
  r->access = access;
  return r;
}

OpenFileRecord::~OpenFileRecord() {
  if (fd < 0) return;
  FlushPending(*this);
  if (dateSet) {
    if (dateGeneration != ChangeGeneration()) {
      struct timespec times[2] = {{date, 0}, {date, 0}};
      futimens(fd, times);
    }
  } else if (written) {
    StampWithClock(fd);
  }
  close(fd);
}

std::vector<std::shared_ptr<OpenFileRecord>>& HandleSlots() {
  static std::vector<std::shared_ptr<OpenFileRecord>> slots;
  if (slots.empty()) {
    slots.resize(pc::machine::Machine().dos.files);
    slots[0] = DeviceRecord(Device::kCon, kOpenRead);
    slots[1] = slots[2] = DeviceRecord(Device::kCon, kOpenReadWrite);
    slots[3] = DeviceRecord(Device::kAux, kOpenReadWrite);
    slots[4] = DeviceRecord(Device::kPrn, kOpenWrite);
  }
  return slots;
}

OpenFileRecord* Get(Handle h) {
  auto& s = HandleSlots();
  return h < s.size() ? s[h].get() : nullptr;
}

uint64_t& ChangeGeneration() {
  static uint64_t generation = 1;
  return generation;
}

bool CurrentSize(OpenFileRecord& r, uint64_t& size) {
  if (r.sizeGeneration != ChangeGeneration()) {
    SettleFile(r);
    struct stat st{};
    if (fstat(r.fd, &st) != 0) return false;
    r.size = static_cast<uint64_t>(st.st_size);
    r.sizeGeneration = ChangeGeneration();
  }
  size = r.size;
  return true;
}

void SizeChangedTo(OpenFileRecord& r, uint64_t size) {
  r.size = size;
  r.sizeGeneration = ++ChangeGeneration();
}

uint16_t FlushPending(OpenFileRecord& r) {
  if (!r.pending.empty()) {
    if (!WriteAll(r.fd, r.pending.data(), r.pending.size(), r.pendingAt)) r.writeError = kWriteFault;
    r.pending.clear();
  }
  return r.writeError;
}

void SettleFile(const OpenFileRecord& r) {
  ForEachOnFile(r, [](OpenFileRecord& other) { FlushPending(other); });
}

void DropReadAhead(const OpenFileRecord& r) {
  ForEachOnFile(r, [](OpenFileRecord& other) { other.aheadCount = 0; });
}

bool ReadThrough(OpenFileRecord& r, std::span<uint8_t> buffer, size_t& done) {
  done = 0;
  while (done < buffer.size()) {
    const uint64_t at = r.position + done;
    if (r.aheadCount && at >= r.aheadAt && at < r.aheadAt + r.aheadCount) {
      const size_t from = static_cast<size_t>(at - r.aheadAt);
      const size_t n = std::min(buffer.size() - done, r.aheadCount - from);
      std::memcpy(buffer.data() + done, r.ahead.data() + from, n);
      done += n;
      continue;
    }
    const size_t want = buffer.size() - done;
    if (want >= kHostPiece) {
      // A large read gains nothing from a copy in between.
      ssize_t n = ReadAll(r.fd, buffer.data() + done, want, at);
      if (n < 0) return done > 0;
      done += static_cast<size_t>(n);
      break;
    }
    if (r.ahead.size() < kHostPiece) r.ahead.resize(kHostPiece);
    ssize_t n = ReadAll(r.fd, r.ahead.data(), kHostPiece, at);
    r.aheadCount = n > 0 ? static_cast<size_t>(n) : 0;
    r.aheadAt = at;
    if (n < 0) return done > 0;
    if (n == 0) break;
  }
  return true;
}

uint16_t WriteBehind(OpenFileRecord& r, std::span<const uint8_t> data, size_t& done) {
  done = 0;
  if (r.writeError) return r.writeError;
  if (data.empty()) return 0;
  DropReadAhead(r);
  const bool follows = r.pendingAt + r.pending.size() == r.position;
  if (!r.pending.empty() && (!follows || r.pending.size() + data.size() > kHostPiece)) {
    if (FlushPending(r)) return r.writeError;
  }
  if (r.pending.empty() && data.size() >= kHostPiece) {
    // A large write goes as it is; a short one is reported exactly, as the host gave it.
    while (done < data.size()) {
      ssize_t n = pwrite(r.fd, data.data() + done, data.size() - done, static_cast<off_t>(r.position + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    return 0;
  }
  if (r.pending.empty()) {
    r.pending.reserve(kHostPiece);
    r.pendingAt = r.position;
  }
  r.pending.insert(r.pending.end(), data.begin(), data.end());
  if (r.pending.size() >= kHostPiece && FlushPending(r)) return r.writeError;
  done = data.size();
  return 0;
}

}  // namespace pc::dos

#include "platform/dos/open_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

// pwrite until all of `data` is written or the host refuses; the count written.
size_t WriteAt(int fd, std::span<const uint8_t> data, uint64_t at) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// Pieces of closed handles, kept for the next ones: a program opens file after file, and a
// piece allocated and freed for each would leave the heap to grow.
std::vector<std::vector<uint8_t>>& SparePieces() {
  static std::vector<std::vector<uint8_t>> spare;
  return spare;
}

std::vector<uint8_t> TakePiece() {
  auto& spare = SparePieces();
  if (spare.empty()) {
    std::vector<uint8_t> piece;
    piece.reserve(kHostPiece);
    return piece;
  }
  std::vector<uint8_t> piece = std::move(spare.back());
  spare.pop_back();
  piece.clear();
  return piece;
}

void GiveBackPiece(std::vector<uint8_t>& piece) {
  if (piece.capacity() >= kHostPiece && SparePieces().size() < 4) SparePieces().push_back(std::move(piece));
  piece = {};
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
  GiveBackPiece(pending);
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
    if (WriteAt(r.fd, r.pending, r.pendingAt) != r.pending.size()) r.writeError = kWriteFault;
    r.pending.clear();
  }
  return r.writeError;
}

void SettleFile(const OpenFileRecord& r) {
  ForEachOnFile(r, [](OpenFileRecord& other) { FlushPending(other); });
}

uint16_t WriteBehind(OpenFileRecord& r, std::span<const uint8_t> data, size_t& done) {
  done = 0;
  if (r.writeError) return r.writeError;
  if (data.empty()) return 0;
  if (!r.pending.empty() && r.pendingAt + r.pending.size() != r.position && FlushPending(r)) return r.writeError;
  if (r.pending.empty() && data.size() >= kHostPiece) {
    // A large write goes as it is; a short one is reported exactly, as the host gave it.
    done = WriteAt(r.fd, data, r.position);
    return 0;
  }
  // Pieces are filled to the brim, so that the host is given whole pieces from where the writes
  // began, whatever sizes the program writes in.
  size_t taken = 0;
  while (taken < data.size()) {
    if (r.pending.empty()) {
      if (r.pending.capacity() < kHostPiece) r.pending = TakePiece();
      r.pendingAt = r.position + taken;
    }
    const size_t n = std::min(data.size() - taken, kHostPiece - r.pending.size());
    r.pending.insert(r.pending.end(), data.begin() + static_cast<std::ptrdiff_t>(taken),
                     data.begin() + static_cast<std::ptrdiff_t>(taken + n));
    taken += n;
    if (r.pending.size() == kHostPiece && FlushPending(r)) return r.writeError;
  }
  done = data.size();
  return 0;
}

}  // namespace pc::dos

// Handles: open, create, read, write, seek, close, duplicate, date and time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/dos/console.h"
#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_time.h"
#include "platform/dos/drive_runtime.h"
#include "platform/dos/drives.h"
#include "platform/dos/handles.h"
#include "platform/dos/listing_cache.h"
#include "platform/dos/open_files.h"

namespace pc::dos {
namespace {

// Skips slots 0 to 4, the standard handles of DOS. Callers turn -1 into "too many open files".
int FreeSlot() {
  auto& s = HandleSlots();
  for (size_t i = 5; i < s.size(); ++i) {
    if (!s[i]) return static_cast<int>(i);
  }
  return -1;
}

// A fault list names files as "\DIR\NAME", "DIR\NAME" or "X:\DIR\NAME".
bool Named(const std::vector<std::string>& list, const std::string& key) {
  for (const auto& entry : list) {
    std::string_view e = entry;
    // The drive letter is dropped without being compared, as the list already belongs to one
    // drive: "C:/DIR/NAME" ends up as "DIR\NAME", the form of the record's key.
    if (e.size() >= 2 && e[1] == ':') e.remove_prefix(2);
    while (!e.empty() && (e[0] == '\\' || e[0] == '/')) e.remove_prefix(1);
    std::string up = UpperDosName(e);
    std::replace(up.begin(), up.end(), '/', '\\');
    if (up == key) return true;
  }
  return false;
}

// Returns 0 so that callers can end with it directly; handle is set only here, once the open has
// succeeded.
uint16_t Install(std::shared_ptr<OpenFileRecord> record, int slot, Handle& handle) {
  HandleSlots()[slot] = std::move(record);
  handle = static_cast<Handle>(slot);
  return 0;
}

// Expects where as Locate filled it in, and an empty slot. Whether reads or writes of this file
// shall fail is decided here once and kept in the record, so ReadFile and WriteFile need not
// search the fault lists.
uint16_t OpenHost(const Located& where, int flags, uint8_t access, int slot, Handle& handle) {
  int fd = OpenBeneath(where.rootFd, where.host.rel, flags, 0644);
  // Failures other than a missing file are reported as access denied.
  if (fd < 0) return Failed(errno == ENOENT ? kFileNotFound : kAccessDenied);
  auto r = std::make_shared<OpenFileRecord>();
  r->fd = fd;
  struct stat st{};
  if (fstat(fd, &st) == 0) {
    // Device and inode identify the host file whatever name was used to open it.
    r->hostDevice = st.st_dev;
    r->hostInode = st.st_ino;
  }
  r->drive = where.dos.drive;
  r->access = access;
  r->key = where.key;
  if (const auto* c = DriveConfigOf(Physical(where.dos.drive))) {
    r->failRead = Named(c->faults.failRead, where.key);
    r->failWrite = Named(c->faults.failWrite, where.key);
  }
  return Install(std::move(r), slot, handle);
}

// Shared by the create calls. An existing file is emptied unless mustBeNew is set. The slot is
// found before the path is looked at, so running out of handles is reported without touching a
// drive.
uint16_t Create(std::string_view path, uint8_t attributes, bool mustBeNew, Handle& handle) {
  int slot = FreeSlot();
  if (slot < 0) return Failed(kTooManyOpenFiles);
  Located where;
  if (uint16_t e = Locate(path, Access::kWrite, where)) return e;
  if (where.dos.device != Device::kNone) {
    if (mustBeNew) return Failed(kFileExists);
    return Install(DeviceRecord(where.dos.device, kOpenReadWrite), slot, handle);
  }
  // No parts means the root directory itself.
  if (where.dos.parts.empty()) return Failed(kAccessDenied);
  if (attributes & (kAttrVolume | kAttrDirectory)) return Failed(kAccessDenied);
  uint64_t before = 0;
  if (where.host.exists) {
    if (mustBeNew) return Failed(kFileExists);
    if (where.host.isDirectory || (StoredAttributes(where.dos.drive, where.key) & kAttrReadOnly)) {
      return Failed(kAccessDenied);
    }
    // The size has to be read before the open below truncates the file; the space accounting needs
    // it to give those bytes back. Locate has already flushed pending writes, so the host's size
    // is current. O_PATH needs no read permission on the file.
    int fd = OpenBeneath(where.rootFd, where.host.rel, O_PATH);
    struct stat st{};
    if (fd >= 0 && fstat(fd, &st) == 0) before = static_cast<uint64_t>(st.st_size);
    if (fd >= 0) close(fd);
  }
  // With O_EXCL a file that turned up on the host since the lookup makes the open fail instead of
  // being opened as new.
  int flags = O_RDWR | O_CREAT | (where.host.exists ? O_TRUNC : O_EXCL);
  if (uint16_t e = OpenHost(where, flags, kOpenReadWrite, slot, handle)) return e;
  // A name that already existed is in the listing; only a new one has to be added.
  if (!where.host.exists) NoteEntryAdded(*where.listings, where.host.parentRel, {where.host.name, where.host.name});
  // Comes after the open, because creating or truncating dates the file by the host's clock.
  StampWithClock(Get(handle)->fd);
  SizeChangedTo(*Get(handle), 0);
  AccountFileSize(where.dos.drive, before, 0);
  StoreAttributes(where.dos.drive, where.key, static_cast<uint8_t>(attributes | kAttrArchive));
  // The archive bit was just stored, so the first WriteFile need not store it again.
  Get(handle)->archived = true;
  return 0;
}

// The name on the disk now in the drive: its host path, or that of the directory of a device name.
uint16_t LookUp(Located& where) {
  where.listings = &Mounted(where.dos.drive)->listings;
  // The last part of a device path names no file, so only its directory is searched: for
  // "C:\DIR\CON" that is "C:\DIR". The copy keeps where.dos.parts complete.
  DosPath lookup = where.dos;
  if (lookup.device != Device::kNone) lookup.parts.pop_back();
  if (uint16_t e = FindHostPath(where.rootFd, *where.listings, lookup, where.host)) return Failed(e);
  // A device name in a directory that does not exist is a bad path.
  if (where.dos.device != Device::kNone && !where.host.isDirectory) return Failed(kPathNotFound);
  return 0;
}

// Whether the call will write, now that its name is found; a device name writes no disk.
bool Writes(Access access, const Located& where) {
  if (where.dos.device != Device::kNone) return false;
  switch (access) {
    case Access::kRead: return false;
    case Access::kWrite: return true;
    // The two conditional kinds depend on the lookup's result, so Writes must run after LookUp.
    case Access::kWriteExisting: return where.host.exists;
    case Access::kWriteMissing: return !where.host.exists;
  }
  // Reached only by a value outside the enumeration, which is treated as writing.
  return true;
}

// The critical error of a faulty file: retried as long as the handler says so, within limits.
CriticalOutcome FileFault(const OpenFileRecord& r, bool write) {
  const auto* c = DriveConfigOf(Physical(r.drive));
  uint8_t code = c ? c->faults.failCode : uint8_t{kCritGeneral};
  // The limit ends the loop when a handler keeps answering retry; the outcome is then a plain
  // failure.
  for (int attempt = 0; attempt < kRetryLimit; ++attempt) {
    CriticalOutcome o = RaiseCriticalError(r.drive, write, code);
    if (o != CriticalOutcome::kRetry) return o;
  }
  return CriticalOutcome::kFail;
}

}  // namespace

// Parses the path, enters the drive for reading and finds the host name, then enters the drive
// again for writing if the call will write. Success does not mean that the file exists: callers
// must test where.host.exists, and where.dos.device before it.
uint16_t Locate(std::string_view text, Access access, Located& where, bool wildcards) {
  // A path call sees every file as the handles left it: sizes, dates, contents.
  FlushHandleWrites();
  if (uint16_t e = ParseDosPath(text, where.dos, wildcards)) return Failed(e);
  if (!DriveConfigOf(where.dos.drive)) return Failed(kPathNotFound);
  if (uint16_t e = EnterDrive(where.dos.drive, false, where.rootFd)) return e;
  if (uint16_t e = LookUp(where)) return e;
  where.key = JoinParts(where.dos.parts);
  if (!Writes(access, where)) return 0;
  // Remembered before the drive is entered for writing, so that a change of disk during that step
  // can be noticed and the stale lookup repeated.
  const pc::machine::DiskConfig* disk = CurrentDisk(where.dos.drive);
  if (uint16_t e = EnterDrive(where.dos.drive, true, where.rootFd)) return e;
  // Another disk put in at the write-protect box is looked at afresh.
  return CurrentDisk(where.dos.drive) == disk ? 0 : LookUp(where);
}

void ResetHandles() { HandleSlots().clear(); }

void FlushHandleWrites() {
  for (auto& r : HandleSlots()) {
    // Records without a host descriptor, such as those of devices, have nothing to flush.
    if (r && r->fd >= 0) FlushPending(*r);
  }
}

void ForgetHandleSizes() { ++ChangeGeneration(); }

uint16_t OpenFile(std::string_view path, uint8_t accessMode, Handle& handle) {
  // Only the low three bits hold the access; the sharing and inheritance bits above them are
  // ignored, so 42h opens as 2.
  uint8_t access = accessMode & 7;
  if (access > kOpenReadWrite) return Failed(kInvalidAccess);
  int slot = FreeSlot();
  if (slot < 0) return Failed(kTooManyOpenFiles);
  Located where;
  // Looked up for reading even when the file is opened for writing: a write-protected disk matters
  // only when WriteFile or TruncateFile enters the drive for writing.
  if (uint16_t e = Locate(path, Access::kRead, where)) return e;
  if (where.dos.device != Device::kNone) {
    return Install(DeviceRecord(where.dos.device, access), slot, handle);
  }
  if (!where.host.exists) return Failed(kFileNotFound);
  if (where.host.isDirectory) return Failed(kAccessDenied);
  if (access != kOpenRead && (StoredAttributes(where.dos.drive, where.key) & kAttrReadOnly)) {
    return Failed(kAccessDenied);
  }
  // A write-only file gets a descriptor that can also read; it is the access value in the record
  // that makes ReadFile refuse.
  return OpenHost(where, access == kOpenRead ? O_RDONLY : O_RDWR, access, slot, handle);
}

uint16_t CreateFile(std::string_view path, uint8_t attributes, Handle& handle) {
  return Create(path, attributes, false, handle);
}

uint16_t CreateNewFile(std::string_view path, uint8_t attributes, Handle& handle) {
  return Create(path, attributes, true, handle);
}

// The name is put straight after path, so a directory must come with its closing backslash. path
// is extended only on success. The counter lives on between calls, so each try uses the next
// number.
uint16_t CreateUniqueFile(std::string& path, uint8_t attributes, Handle& handle) {
  // DOS makes the name of hexadecimal digits from the clock; a name in use is passed over.
  static uint32_t next = static_cast<uint32_t>(std::time(nullptr));
  for (int tries = 0; tries < 1000; ++tries) {
    // Eight hexadecimal digits and the terminating zero.
    char name[9];
    std::snprintf(name, sizeof name, "%08X", next++);
    uint16_t error = Create(path + name, attributes, true, handle);
    // Only a name in use leads to another try; other errors would come back for the next name too.
    if (error == kFileExists) continue;
    if (error == kOk) path += name;
    return error;
  }
  return Failed(kAccessDenied);
}

uint16_t ReadFile(Handle handle, std::span<uint8_t> buffer, size_t& done) {
  done = 0;
  OpenFileRecord* r = Get(handle);
  if (!r) return Failed(kInvalidHandle);
  if (r->access == kOpenWrite) return Failed(kAccessDenied);
  if (r->device != Device::kNone) return 0;  // devices have nothing to read yet
  if (r->failRead) {
    CriticalOutcome o = FileFault(*r, false);
    // An ignored error looks to the program like the end of the file: success with no bytes.
    if (o == CriticalOutcome::kIgnore) return 0;
    const auto* c = DriveConfigOf(Physical(r->drive));
    return Failed(CriticalCodeError(c ? c->faults.failCode : uint8_t{kCritGeneral}));
  }
  // Bytes still held back by WriteFile must reach the host before pread, which sees only the host
  // file.
  SettleFile(*r);
  ssize_t n = 0;
  while (done < buffer.size()) {
    // The position lives in the record, not in the descriptor. pread may return less than asked,
    // so the loop goes on until the buffer is full, the file ends or an error comes: with 100
    // bytes left and a buffer of 512, done is 100 and the next round reads 0.
    n = pread(r->fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(r->position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  r->position += done;
  // An error after some bytes were read counts as a short read.
  return n < 0 && done == 0 ? Failed(kReadFault) : 0;
}

uint16_t WriteFile(Handle handle, std::span<const uint8_t> data, size_t& done) {
  done = 0;
  OpenFileRecord* r = Get(handle);
  if (!r) return Failed(kInvalidHandle);
  if (r->access == kOpenRead) return Failed(kAccessDenied);
  if (r->device != Device::kNone) {
    // Output to the other devices is dropped but reported as written.
    if (r->device == Device::kCon) {
      ConsoleWrite(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    done = data.size();
    return 0;
  }
  // An empty write changes nothing here; setting the file's length to the position is the work of
  // TruncateFile.
  if (data.empty()) return 0;
  int rootFd = -1;
  if (uint16_t e = EnterDrive(r->drive, true, rootFd)) return e;
  if (r->failWrite) {
    CriticalOutcome o = FileFault(*r, true);
    if (o == CriticalOutcome::kIgnore) {
      // An ignored fault claims that all bytes were written, though none are stored.
      done = data.size();
      return 0;
    }
    const auto* c = DriveConfigOf(Physical(r->drive));
    return Failed(CriticalCodeError(c ? c->faults.failCode : uint8_t{kCritGeneral}));
  }
  uint64_t size = 0;
  if (!CurrentSize(*r, size)) return Failed(kWriteFault);
  // A full disk is no error but a short count, as under DOS: if 512 bytes are asked for and 200
  // fit, only those 200 are passed on and the caller has to compare done.
  size_t allowed = WritableBytes(r->drive, size, r->position, data.size());
  if (uint16_t e = WriteBehind(*r, data.first(allowed), done)) return Failed(e);
  r->position += done;
  // Uses the position already moved on. For a size of 1000, writing 100 bytes at 200 leaves it at
  // 1000, while writing them at 950 makes it 1050.
  const uint64_t after = std::max(size, r->position);
  SizeChangedTo(*r, after);
  AccountFileSize(r->drive, size, after);
  if (done) r->MarkWritten();
  // The archive bit is stored once per record, not at each write.
  if (done && !r->archived) {
    r->archived = true;
    StoreAttributes(r->drive, r->key, StoredAttributes(r->drive, r->key) | kAttrArchive);
  }
  return 0;
}

// Makes the file end at the current position, cutting it or extending it.
uint16_t TruncateFile(Handle handle) {
  OpenFileRecord* r = Get(handle);
  if (!r) return Failed(kInvalidHandle);
  if (r->access == kOpenRead) return Failed(kAccessDenied);
  if (r->device != Device::kNone) return 0;
  int rootFd = -1;
  if (uint16_t e = EnterDrive(r->drive, true, rootFd)) return e;
  // Bytes still held back would otherwise be written after the cut and undo it.
  SettleFile(*r);
  uint64_t size = 0;
  if (!CurrentSize(*r, size)) return Failed(kWriteFault);
  uint64_t want = r->position;
  // Extending is all or nothing, unlike WriteFile: from 1000 to 1500 all 500 bytes must fit.
  if (want > size && WritableBytes(r->drive, size, size, want - size) < want - size) {
    return Failed(kAccessDenied);  // no room to extend the file so far
  }
  if (ftruncate(r->fd, static_cast<off_t>(want)) != 0) return Failed(kWriteFault);
  SizeChangedTo(*r, want);
  AccountFileSize(r->drive, size, want);
  r->MarkWritten();
  if (!r->archived) {
    r->archived = true;
    StoreAttributes(r->drive, r->key, StoredAttributes(r->drive, r->key) | kAttrArchive);
  }
  return 0;
}

uint16_t SeekFile(Handle handle, int32_t offset, uint8_t from, uint32_t& position) {
  OpenFileRecord* r = Get(handle);
  if (!r) return Failed(kInvalidHandle);
  if (from > kSeekEnd) return Failed(kInvalidFunction);
  if (r->device != Device::kNone) {
    position = 0;
    return 0;
  }
  uint64_t base = 0;
  if (from == kSeekCurrent) base = r->position;
  if (from == kSeekEnd && !CurrentSize(*r, base)) return Failed(kSeekError);
  // Computed in 64 bits, so neither end can wrap. Position 100 with offset -150 gives -50 and is
  // refused, leaving the record unchanged. A target past the end is allowed and does not extend
  // the file by itself.
  int64_t target = static_cast<int64_t>(base) + offset;
  if (target < 0 || target > 0xFFFFFFFFll) return Failed(kInvalidFunction);
  r->position = static_cast<uint64_t>(target);
  position = static_cast<uint32_t>(target);
  return 0;
}

uint16_t CloseFile(Handle handle) {
  auto& s = HandleSlots();
  if (handle >= s.size() || !s[handle]) return Failed(kInvalidHandle);
  // DOS gives the disk a file's buffers at every close, of a duplicate too.
  std::shared_ptr<OpenFileRecord> record = std::move(s[handle]);
  // The slot is already empty here, so the handle is closed even when the flush reports an error.
  // The record lives on while a duplicate still holds it.
  const uint16_t error = record->fd >= 0 ? FlushPending(*record) : 0;
  record.reset();
  return error ? Failed(error) : 0;
}

uint16_t DuplicateHandle(Handle handle, Handle& copy) {
  auto& s = HandleSlots();
  if (handle >= s.size() || !s[handle]) return Failed(kInvalidHandle);
  int slot = FreeSlot();
  if (slot < 0) return Failed(kTooManyOpenFiles);
  // Both handles share one record, so a seek, read or write through one moves the position of the
  // other.
  s[slot] = s[handle];
  copy = static_cast<Handle>(slot);
  return 0;
}

uint16_t GetFileDateTime(Handle handle, uint16_t& date, uint16_t& time) {
  OpenFileRecord* r = Get(handle);
  if (!r) return Failed(kInvalidHandle);
  // A file written through this record shows the present time until a date is set; a set date wins
  // over both the clock and the host's time.
  if (r->device != Device::kNone || (r->written && !r->dateSet)) {
    HostTimeToDos(ClockHostTime(), date, time);
    return 0;
  }
  if (r->dateSet) {
    HostTimeToDos(r->date, date, time);
    return 0;
  }
  struct stat st{};
  if (fstat(r->fd, &st) != 0) return Failed(kAccessDenied);
  HostTimeToDos(st.st_mtime, date, time);
  return 0;
}

uint16_t SetFileDateTime(Handle handle, uint16_t date, uint16_t time) {
  OpenFileRecord* r = Get(handle);
  if (!r) return Failed(kInvalidHandle);
  if (r->device != Device::kNone) return 0;
  time_t when = 0;
  // Checked before the drive is entered, so an impossible date causes no disk access.
  if (!DosToHostTime(date, time, when)) return Failed(kInvalidFunction);
  int rootFd = -1;
  if (uint16_t e = EnterDrive(r->drive, true, rootFd)) return e;
  // Bytes given to the host later would date the file again.
  SettleFile(*r);
  // A failed write found while settling is reported here, before the date is changed.
  if (r->writeError) return Failed(r->writeError);
  struct timespec times[2] = {{when, 0}, {when, 0}};
  if (futimens(r->fd, times) != 0) return Failed(kAccessDenied);
  r->dateSet = true;  // kept when the file is closed, as DOS does
  r->dateGeneration = ChangeGeneration();
  r->date = when;
  return 0;
}

}  // namespace pc::dos

/*
 * Maps the Windows file calls onto the DOS handle functions and turns DOS error codes into the -1
 * that Windows callers test for. The handle from _lopen or _lcreat is the DOS handle itself, and
 * the other calls check its range before passing it on.
 */
#include "platform/windows/file.h"

#include "platform/dos/dos.h"

namespace pc::windows {
namespace {
// File handles are DOS handles; the standard handles 0-4 are never handed out for files.
bool IsFileHandle(HFILE file) { return file >= 5 && file <= 0xFFFF; }
}  // namespace

HFILE _lopen(std::string_view path, int mode) {
  dos::Handle handle = 0;
  // Only the two low bits, the access mode, reach DOS: a mode of 0x42 opens as 2, read and write.
  if (dos::OpenFile(path, static_cast<uint8_t>(mode & 3), handle) != dos::kOk) return HFILE_ERROR;
  return handle;
}

HFILE _lcreat(std::string_view path, int attribute) {
  dos::Handle handle = 0;
  // Keeps the read-only, hidden and system bits of the attribute.
  if (dos::CreateFile(path, static_cast<uint8_t>(attribute & 0x07), handle) != dos::kOk)
    return HFILE_ERROR;
  return handle;
}

int _lread(HFILE file, std::span<uint8_t> buffer) {
  if (!IsFileHandle(file)) return -1;
  size_t done = 0;
  if (dos::ReadFile(static_cast<dos::Handle>(file), buffer, done) != dos::kOk) return -1;
  return static_cast<int>(done);
}

int _lwrite(HFILE file, std::span<const uint8_t> data) {
  if (!IsFileHandle(file)) return -1;
  size_t done = 0;
  uint16_t error = dos::WriteFile(static_cast<dos::Handle>(file), data, done);
  // An error after some bytes went out still returns their count, so callers must compare it with
  // the size they asked for.
  if (error != dos::kOk && done == 0) return -1;
  return static_cast<int>(done);
}

int32_t _llseek(HFILE file, int32_t offset, int origin) {
  // The origin is checked before the cast to eight bits, which would turn 256 into 0.
  if (!IsFileHandle(file) || origin < 0 || origin > 2) return -1;
  uint32_t position = 0;
  if (dos::SeekFile(static_cast<dos::Handle>(file), offset, static_cast<uint8_t>(origin),
                    position) != dos::kOk)
    return -1;
  return static_cast<int32_t>(position);
}

HFILE _lclose(HFILE file) {
  if (!IsFileHandle(file)) return HFILE_ERROR;
  return dos::CloseFile(static_cast<dos::Handle>(file)) == dos::kOk ? 0 : HFILE_ERROR;
}

}  // namespace pc::windows

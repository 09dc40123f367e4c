// A DOS file handle that closes itself when it goes, on every way out of its owner (a script
// error or the end of the run included).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/dos/dos.h"

namespace pc::dos {

class ScopedHandle {
 public:
  ScopedHandle() = default;
  ~ScopedHandle() { Close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  // OpenFile (3Dh) and CreateFile (3Ch); a handle already held is closed first.
  uint16_t Open(std::string_view path, uint8_t accessMode) {
    Close();
    const uint16_t error = OpenFile(path, accessMode, handle_);
    open_ = error == kOk;
    return error;
  }
  uint16_t Create(std::string_view path, uint8_t attributes) {
    Close();
    const uint16_t error = CreateFile(path, attributes, handle_);
    open_ = error == kOk;
    return error;
  }
  uint16_t Close() {
    if (!open_) return kOk;
    open_ = false;
    return CloseFile(handle_);
  }

  bool IsOpen() const { return open_; }
  Handle handle() const { return handle_; }

 private:
  Handle handle_ = 0;
  bool open_ = false;
};

}  // namespace pc::dos

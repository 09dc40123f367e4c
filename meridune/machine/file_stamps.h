// A file's DOS date and time, and its attribute byte: what the copies carry from source to target.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/dos/dos.h"

namespace meridune {

// The date word (day bits 0-4, month 5-8, year - 1980 9-15), then the time word (seconds / 2 bits
// 0-4, minutes 5-10, hours 11-15), in the order a library member keeps them.
struct FileDateTime {
  std::uint16_t Date = 0;
  std::uint16_t Time = 0;
};

// 0 on success, nonzero on failure.
int GetFileDateTime(pc::dos::Handle handle, FileDateTime& stamp);
int SetFileDateTime(pc::dos::Handle handle, std::uint16_t date, std::uint16_t time);

// The attribute byte, or -1 on failure (attributes is then 0).
int GetFileAttr(std::string_view path, std::uint8_t& attributes);
// 0 on success, 1 on failure.
int SetFileAttr(std::string_view path, std::uint8_t attributes);

}  // namespace meridune

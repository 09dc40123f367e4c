/*
 * Wraps the DOS calls for a file's date, time and attributes, reducing their result codes to small
 * ints.
 */
#include "meridune/machine/file_stamps.h"

namespace meridune {

int GetFileDateTime(pc::dos::Handle handle, FileDateTime& stamp) {
  return pc::dos::GetFileDateTime(handle, stamp.Date, stamp.Time) == pc::dos::kOk ? 0 : 1;
}

int SetFileDateTime(pc::dos::Handle handle, std::uint16_t date, std::uint16_t time) {
  return pc::dos::SetFileDateTime(handle, date, time) == pc::dos::kOk ? 0 : 1;
}

int GetFileAttr(std::string_view path, std::uint8_t& attributes) {
  if (pc::dos::GetAttributes(path, attributes) != pc::dos::kOk) {
    attributes = 0;
    return -1;
  }
  // Success is the byte itself, 0 to 255, so a 0 is a file without attribute bits, not a failure.
  return attributes;
}

int SetFileAttr(std::string_view path, std::uint8_t attributes) {
  return pc::dos::SetAttributes(path, attributes) == pc::dos::kOk ? 0 : 1;
}

}  // namespace meridune

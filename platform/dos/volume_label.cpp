/*
 * Reads, sets and formats volume labels. Getting and setting first turn the drive number into a
 * drive and enter it, so a drive that fails there returns its error before the stored label is
 * touched; the sidecar does the storing.
 */
#include "platform/dos/volume_label.h"

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"

namespace pc::dos {
namespace {
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
}  // namespace

// "DATA    001" gives "DATA.001", and a label of 8 characters or fewer gets no dot.
std::string PackedLabel(std::string_view label) {
  label = label.substr(0, 11);
  std::string out(TrimRight(label.substr(0, 8)));
  if (label.size() > 8) {
    std::string_view tail = TrimRight(label.substr(8));
    if (!tail.empty()) {
      out += '.';
      out += tail;
    }
  }
  return out;
}

uint16_t GetVolumeLabel(uint8_t drive, std::string& label) {
  label.clear();
  uint8_t d = DriveFromNumber(drive);
  int rootFd = -1;
  if (uint16_t e = EnterDrive(d, false, rootFd)) return e;
  label = StoredLabel(d);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return 0;
}

uint16_t SetVolumeLabel(uint8_t drive, std::string_view label) {
  uint8_t d = DriveFromNumber(drive);
  // A label that is too long is refused here, since StoreLabel would silently cut it.
  if (label.size() > 11) return Failed(kAccessDenied);
  // A control character is no label character, and a line break would forge sidecar lines.
  for (char c : label) {
    if (static_cast<unsigned char>(c) < 0x20) return Failed(kAccessDenied);
  }
  int rootFd = -1;
  if (uint16_t e = EnterDrive(d, true, rootFd)) return e;
  std::string up(label);
  // The unsigned cast keeps characters above 7Fh within toupper's valid range.
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return StoreLabel(d, up) ? Failed(kAccessDenied) : 0;
}

}  // namespace pc::dos

/*
 * Answers the install checks from machine settings and builds the CD-ROM device list from the
 * configured drives.
 */
#include "platform/dos/multiplex.h"

#include "platform/bios/setting_values.h"
#include "platform/dos/drives.h"

namespace pc::dos {
namespace {

using pc::machine::DriveKind;

bool IsCdrom(uint8_t drive) {
  const auto* c = DriveConfigOf(drive);
  return c && c->kind == DriveKind::kCdrom;
}

}  // namespace

uint8_t MultiplexInstallCheck(uint16_t function) {
  const uint8_t unchanged = static_cast<uint8_t>(function & 0xFF);
  const char* key = function == 0xB700 ? "append" : function == 0x0600 ? "assign"
                  : function == 0x1000 ? "share" : nullptr;
  if (!key) return unchanged;
  return pc::bios::SettingFlag("hardware", key, false) ? 0xFF : unchanged;
}

bool CdromExtensionsLoaded() {
  // The setting can load the extensions without a drive; GetCdromDriveList then finds nothing to
  // list and leaves the buffer as it was.
  if (pc::bios::SettingFlag("dos", "cdrom_extensions", false)) return true;
  for (uint8_t i = 0; i < 26; ++i) {
    if (IsCdrom(i)) return true;
  }
  return false;
}

void GetCdromDriveList(CdromDriveList& list) {
  if (!CdromExtensionsLoaded()) return;
  size_t at = 0;
  uint8_t subunit = 0;
  for (uint8_t i = 0; i < 26; ++i) {
    if (!IsCdrom(i)) continue;
    // The driver's device header sits in a segment of its own; offset 0.
    list[at] = subunit++;
    // Offset 0000h and segment C800h, low bytes first. 26 entries of 5 bytes are the 130 the list
    // holds.
    list[at + 1] = 0x00;
    list[at + 2] = 0x00;
    list[at + 3] = 0x00;
    list[at + 4] = 0xC8;
    at += 5;
  }
}

}  // namespace pc::dos

// The DriveMap: two bytes per drive letter A-Z, its class and its media.
#pragma once
#include <array>
#include <cstdint>

namespace meridune {

enum DriveClass : std::uint8_t { kDriveAbsent = 0, kDrivePresent = 1, kDriveLocal = 2, kDriveRemote = 3 };
enum DriveMedia : std::uint8_t { kMediaUnknown = 0, kMediaRemovable = 1, kMediaFixed = 2 };

struct DriveMapEntry {
  std::uint8_t DriveClass = kDriveAbsent;
  std::uint8_t DriveMedia = kMediaUnknown;
};

extern std::array<DriveMapEntry, 26> DriveMap;

}  // namespace meridune

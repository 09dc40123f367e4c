// The DriveMap: two bytes per drive letter A-Z, its class and its media, built once at start-up
// from DOS's IOCTL answers, with the inference rules for floppies and the DIGICARD probe.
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

struct DriveCountsRecord {
  std::uint8_t FloppyCount = 0;        // what the BIOS equipment word reports
  std::uint16_t PresentDriveCount = 0;
  std::uint16_t RemoteDriveCount = 0;
};
extern DriveCountsRecord DriveCounts;

// The index 0-25 of a drive letter as a script writes it (either case), or -1 for anything
// else, so that no script text can index outside the map.
int DriveIndexOf(char letter);
// The entry of a letter, or nullptr when it is no drive letter.
DriveMapEntry* DriveMapEntryOf(char letter);

void BuildDriveMap();
int DetectDigicard();
void CheckDigicardDrives();
// The index of the letter DOS currently uses for drive i's physical unit (440Eh), else i.
int GetLogicalDriveOwner(int driveIndex);

}  // namespace meridune

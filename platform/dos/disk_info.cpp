// What DOS tells about drives and itself: free space, IOCTL answers, the drive parameter block,
// the version and the boot drive.

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/ioctl_answers.h"
#include "platform/dos/multiplex.h"

namespace pc::dos {
namespace {

using pc::machine::DriveKind;

Registers Error(uint16_t code) {
  Registers r;
  r.carry = true;
  r.ax = code;
  return r;
}

// The IOCTL answers shared by 4408h, 4409h and 440Eh: absent drives and drives whose driver
// knows no IOCTL fail.
const pc::machine::DriveConfig* IoctlDrive(uint8_t drive, Registers& failure) {
  const auto* c = DriveConfigOf(DriveFromNumber(drive));
  if (!c) failure = Error(kInvalidDrive);
  else if (c->kind == DriveKind::kNoIoctl) failure = Error(kInvalidFunction);
  else return c;
  return nullptr;
}

bool IsRemote(DriveKind kind) { return kind == DriveKind::kNetwork || kind == DriveKind::kCdrom; }

}  // namespace

uint16_t GetDiskFreeSpace(uint8_t drive, DiskFreeSpace& space) {
  space = DiskFreeSpace{};
  uint8_t d = DriveFromNumber(drive);
  int rootFd = -1;
  if (uint16_t e = EnterDrive(d, false, rootFd)) return e;
  Geometry g = DriveGeometry(d);
  space.sectorsPerCluster = g.sectorsPerCluster;
  space.bytesPerSector = g.bytesPerSector;
  space.totalClusters = static_cast<uint16_t>(std::min<uint32_t>(g.totalClusters, 0xFFFF));
  space.availableClusters = static_cast<uint16_t>(std::min<uint32_t>(FreeClusters(d), 0xFFFF));
  return 0;
}

Registers IoctlIsRemovable(uint8_t drive) {
  Registers r;
  if (auto raw = RawIoctlAnswer(DriveFromNumber(drive), 0x4408)) return *raw;
  const auto* c = IoctlDrive(drive, r);
  if (!c) return r;
  if (IsRemote(c->kind)) return Error(kInvalidFunction);  // the redirector has no such call
  r.ax = pc::machine::IsRemovableKind(c->kind) ? 0 : 1;
  return r;
}

Registers IoctlIsRemote(uint8_t drive) {
  Registers r;
  if (auto raw = RawIoctlAnswer(DriveFromNumber(drive), 0x4409)) return *raw;
  const auto* c = IoctlDrive(drive, r);
  if (!c) return r;
  if (IsRemote(c->kind)) r.dx = 0x1000;
  else if (c->kind == DriveKind::kSubst) r.dx = 0x8000;
  return r;
}

Registers IoctlLogicalDriveOwner(uint8_t drive) {
  Registers r;
  if (auto raw = RawIoctlAnswer(DriveFromNumber(drive), 0x440E)) return *raw;
  const auto* c = IoctlDrive(drive, r);
  if (!c) return r;
  // A unit with two letters names the one last used; a unit with one letter gives 0.
  uint8_t d = DriveFromNumber(drive), unit = Physical(d);
  bool shared = unit != d;
  for (uint8_t i = 0; i < 26 && !shared; ++i) {
    shared = i != d && Physical(i) == d;
  }
  r.ax = shared ? static_cast<uint16_t>(pc::machine::State().unitOwner[unit] + 1) : 0;
  return r;
}

Registers CdromDriveCheck(uint8_t driveIndex) {
  Registers r;
  if (!CdromExtensionsLoaded()) return r;
  r.bx = 0xADAD;
  const auto* c = DriveConfigOf(driveIndex);
  r.ax = c && c->kind == DriveKind::kCdrom ? 0x5AD8 : 0;  // any nonzero value names a CD-ROM drive
  return r;
}

bool GetDriveParameterBlock(uint8_t drive, DriveParameterBlock& dpb) {
  dpb = DriveParameterBlock{};
  uint8_t d = DriveFromNumber(drive);
  const auto* c = DriveConfigOf(d);
  if (!c || IsRemote(c->kind) || c->kind == DriveKind::kNoIoctl) return false;
  if (c->kind == DriveKind::kSubst && c->substOf.size() == 1 && c->substOf[0] - 'A' != d) {
    // A substituted drive answers with the block of the drive it stands for.
    const auto* target = DriveConfigOf(static_cast<uint8_t>(c->substOf[0] - 'A'));
    if (target && target->kind != DriveKind::kSubst) {
      return GetDriveParameterBlock(static_cast<uint8_t>(c->substOf[0] - 'A' + 1), dpb);
    }
  }
  int rootFd = -1;
  if (EnterDrive(d, false, rootFd)) return false;
  Geometry g = DriveGeometry(d);
  dpb.drive = d;
  dpb.bytesPerSector = g.bytesPerSector;
  dpb.mediaDescriptor = g.mediaDescriptor;
  dpb.sectorsPerFat = g.sectorsPerFat;
  if (c->kind == DriveKind::kRam || c->kind == DriveKind::kBernoulli) {
    dpb.unit = 0;  // the first unit of a driver of its own
  } else if (d < 2) {
    dpb.unit = d;  // the built-in driver always gives A: and B: its first two units
  } else {
    uint8_t unit = 2;
    for (uint8_t i = 2; i < d; ++i) {
      const auto* o = DriveConfigOf(i);
      if (o && o->kind == DriveKind::kFixed) ++unit;
    }
    dpb.unit = unit;
  }
  return true;
}

DosVersion GetDosVersion() {
  const auto& dos = pc::machine::Machine().dos;
  return {dos.major, dos.minor};
}

uint8_t GetBootDrive() {
  return static_cast<uint8_t>(pc::machine::Machine().dos.bootDrive - 'A' + 1);
}

}  // namespace pc::dos

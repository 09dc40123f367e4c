/*
 * Builds the table of drive letters in stages that depend on their order. BuildDriveMap takes the
 * floppy count from the BIOS, classifies each letter through IOCTL or by selecting it, counts the
 * results and, when no drive is remote, infers the media still unknown. Afterwards it moves A:'s
 * entry if DOS uses that unit under another letter, and lets the DIGICARD probe strike out drives
 * that do not answer. The stages share DriveMap and DriveCounts and change them in place; a
 * diagnostic run also prints the raw answers.
 */
#include "meridune/machine/drive_map.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/critical_error_state.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/equipment.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/network_shells.h"

namespace meridune {

std::array<DriveMapEntry, 26> DriveMap;
DriveCountsRecord DriveCounts;

namespace {

// One -Q line through the console; "%x" is lower-case hexadecimal without padding.
void Diagnostic(const char* format, ...) {
  if (!RunSettings.DiagnosticRun) return;
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  pc::dos::ConsoleWrite(line);
}

bool Present(int i) { return DriveMap[i].DriveClass != kDriveAbsent; }

// DOS 3.10 and later: the redirector and the block drivers answer for each letter.
void ClassifyByIoctl() {
  // Once set, this stays set for all later letters, not just for the one that raised it.
  bool phantom = false;
  for (int i = 0; i < 26; ++i) {
    DriveMapEntry& entry = DriveMap[i];
    const std::uint8_t number = static_cast<std::uint8_t>(i + 1);
    Diagnostic("\n* Drive %c:", 'A' + i);
    pc::dos::Registers remote = pc::dos::IoctlIsRemote(number);
    Diagnostic("\nRemote drive? INT: 21 Service: 4409 ax = %x dx = %x carry = %x", remote.ax, remote.dx,
               remote.carry ? 1 : 0);
    // The signature is looked for only when the answer looks like a phantom letter.
    if (!remote.carry && remote.ax == 0x0300 && remote.dx == 0x6000 && !DetectDigicard()) phantom = true;
    // Any other error leaves the class as it was: absent, or present for the drive that
    // BuildDriveMap marked beforehand.
    if (remote.carry) {
      if (remote.ax == pc::dos::kInvalidFunction) entry.DriveClass = kDrivePresent;
      else if (remote.ax == pc::dos::kInvalidDrive) entry.DriveClass = kDriveAbsent;
    } else if (remote.dx & 0x1000) {
      entry.DriveClass = kDriveRemote;
    } else if (remote.dx & 0xC000) {
      entry.DriveClass = kDrivePresent;
    } else {
      entry.DriveClass = kDriveLocal;
    }
    // Remote drives skip the media question and so keep kMediaUnknown.
    if (entry.DriveClass == kDriveAbsent || entry.DriveClass == kDriveRemote) continue;
    pc::dos::Registers removable = pc::dos::IoctlIsRemovable(number);
    Diagnostic("\nRemoveable or fixed? ax = %x carry = %x", removable.ax, removable.carry ? 1 : 0);
    // A failed call says nothing about the medium: the inference below decides.
    if (!removable.carry && removable.ax == 0) entry.DriveMedia = kMediaRemovable;
    else if (!removable.carry && removable.ax == 1) entry.DriveMedia = kMediaFixed;
    // A letter answering DX = 6000h passes the 1000h test, is caught by C000h (6000h & C000h =
    // 4000h) and becomes present; here it turns absent again unless DOS called it removable. A
    // failed media call counts as not removable.
    if (phantom && entry.DriveMedia != kMediaRemovable) entry.DriveClass = kDriveAbsent;
  }
}

// Before DOS 3.10: a letter exists when selecting it takes.
void ClassifyBySelecting() {
  // The start value differs from A:'s index 0, so a successful selection of A: counts as a move.
  std::uint8_t remembered = 25;
  std::uint16_t dx = 0;
  for (int i = 0; i < 26; ++i) {
    std::uint8_t current = pc::dos::GetCurrentDrive();
    Diagnostic("Current drive? INT: 21 Service = 19 ax = %x dx = %x", 0x1900 | current, dx);
    pc::dos::SelectDrive(static_cast<std::uint8_t>(i));
    dx = static_cast<std::uint16_t>(i);
    std::uint8_t after = pc::dos::GetCurrentDrive();
    // A refused selection leaves DOS where the previous one landed. With A: to C: present,
    // selecting D: still reads back 2, equal to the remembered 2, so D: is absent.
    DriveMap[i].DriveClass = after == remembered ? kDriveAbsent : kDriveLocal;
    remembered = after;
  }
}

// The fill helper touches only present drives whose media is unknown, so DOS's own answers survive
// it; the direct assignments below override them.
void InferMedia() {
  DriveCountsRecord& c = DriveCounts;
  auto fill = [](int from, std::uint8_t media) {
    for (int i = from; i < 26; ++i) {
      if (Present(i) && DriveMap[i].DriveMedia == kMediaUnknown) DriveMap[i].DriveMedia = media;
    }
  };
  if (c.FloppyCount == 1) {
    // B: is the same floppy under its second letter; it counts only once.
    if (Present(1)) --c.PresentDriveCount;
    DriveMap[1].DriveClass = kDriveAbsent;
    fill(2, kMediaFixed);
  } else if (c.FloppyCount == c.PresentDriveCount) {
    fill(1, kMediaRemovable);
  } else if (c.FloppyCount + 1 == c.PresentDriveCount && Present(2)) {
    // With two floppies and three drives present, C: is the one that is left for the hard disk,
    // and B: is a floppy.
    DriveMap[2].DriveMedia = kMediaFixed;
    if (Present(1)) DriveMap[1].DriveMedia = kMediaRemovable;
  } else if (c.FloppyCount > 1 && Present(1)) {
    DriveMap[1].DriveMedia = kMediaRemovable;
  }
  // A last sweep for whatever is still unknown. With two floppies it starts at B:, which a branch
  // above has already settled if it is present.
  fill(c.FloppyCount == 0 ? 0 : c.FloppyCount - 1, kMediaFixed);
}

}  // namespace

int DriveIndexOf(char letter) {
  letter = AsciiUpper(letter);
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

DriveMapEntry* DriveMapEntryOf(char letter) {
  int i = DriveIndexOf(letter);
  return i < 0 ? nullptr : &DriveMap[i];
}

// DOS answers in AL with 1 = A, or 0 when the unit has a single letter. AL = 2 gives index 1, B:;
// with 0 or an error the drive is its own owner.
int GetLogicalDriveOwner(int driveIndex) {
  pc::dos::Registers r = pc::dos::IoctlLogicalDriveOwner(static_cast<std::uint8_t>(driveIndex + 1));
  std::uint8_t al = r.ax & 0xFF;
  return !r.carry && al != 0 ? al - 1 : driveIndex;
}

int DetectDigicard() {
  bool present = pc::dos::InterruptHandlerBytes(0xFF, 10, 5) == "D-Net";
  Diagnostic(present ? "\nDIGICARD is present\n" : "\nDIGICARD is absent\n");
  return present;
}

void CheckDigicardDrives() {
  Diagnostic("\n*----- DIGICARD DETECTION LOOP -----*\n");
  // OS/2 reports itself as DOS 10 or higher; there the popup switch is left alone.
  const bool underDos = HardwareProfile.DosMajor < 10;
  if (underDos) SetCriticalErrorPopup(0);
  for (int i = 0; i < 26; ++i) {
    Diagnostic("\nDrive %c is ", 'A' + i);
    DriveMapEntry& entry = DriveMap[i];
    if (entry.DriveClass == kDriveAbsent) {
      Diagnostic(" ABSENT");
      continue;
    }
    // Floppies are not probed, because an empty drive would fail the test and lose its letter.
    if (entry.DriveMedia == kMediaRemovable) {
      Diagnostic(" FLOPPY");
      continue;
    }
    // Cleared for each drive, since the handler only sets it. The value goes into the diagnostic
    // line; the class depends on the answer alone.
    CriticalErrorState.CriticalErrorOccurred = 0;
    // A drive fails when DOS cannot answer for its space (invalid, or a critical error that was
    // failed); a full disk passes.
    bool answered = QueryDriveSpace(static_cast<std::uint8_t>(i + 1)).has_value();
    int critical = CriticalErrorState.CriticalErrorOccurred;
    if (answered) {
      Diagnostic("  Freespace test = PASSED; Critical Error = %d", critical);
    } else {
      entry.DriveClass = kDriveAbsent;
      Diagnostic("\n  Freespace test = FAILED; Critical Error = %d", critical);
    }
  }
  if (underDos) SetCriticalErrorPopup(1);
}

void BuildDriveMap() {
  DriveCountsRecord& c = DriveCounts;
  if (IsDosPlatform()) {
    DriveMap.fill(DriveMapEntry{});
    c = DriveCountsRecord{};
    std::uint16_t equipment = pc::bios::EquipmentWord();
    // Bit 0 says that floppies exist, and bits 6 and 7 hold their number less one: 0041h gives 1 +
    // 1 = 2.
    if (equipment & 0x0001) c.FloppyCount = static_cast<std::uint8_t>((equipment >> 6 & 3) + 1);
    Diagnostic("\nFloppy drives present? INT: 11 ax = %x", equipment);
    std::uint8_t current = pc::dos::GetCurrentDrive();
    Diagnostic("\nFirst Physical Drive? INT: 21 Service: 19 ax = %x", 0x1900 | current);
    // This mark matters when the IOCTL call for that drive fails with an error that decides
    // nothing.
    if (current != 0) DriveMap[current].DriveClass = kDrivePresent;
    if (HardwareProfile.DosVersion() >= 310) ClassifyByIoctl();
    else ClassifyBySelecting();
    c.PresentDriveCount = 0;
    c.RemoteDriveCount = 0;
    DriveMap[0].DriveMedia = kMediaRemovable;
    for (const DriveMapEntry& e : DriveMap) {
      if (e.DriveClass != kDriveAbsent) ++c.PresentDriveCount;
      if (e.DriveClass == kDriveRemote) ++c.RemoteDriveCount;
    }
    // A single remote drive is enough to skip the inference, and unknown media then stay unknown.
    if (c.RemoteDriveCount == 0) InferMedia();
    // ClassifyBySelecting leaves the last drive it reached current, so the original one is
    // selected again.
    pc::dos::SelectDrive(current);
  }
  int owner = GetLogicalDriveOwner(0);
  if (owner != 0) {
    // The copy has to come before A: is marked absent, or the new letter would inherit the absent
    // class.
    DriveMap[GetLogicalDriveOwner(owner)] = DriveMap[0];
    DriveMap[0].DriveClass = kDriveAbsent;
  }
  // Comes last because the probe skips drives by the class and media settled above.
  if (DetectDigicard()) CheckDigicardDrives();
}

}  // namespace meridune

/*
 * Probes the machine through DOS, BIOS and port calls and leaves the answers in the global
 * HardwareProfile. DetectHardware runs the processor, video, keyboard, drive, Windows and CD-ROM
 * probes in turn. DetectDosVersion has to run before it, because the lookup of windir finds
 * nothing while the DOS version is still 0. DetectBootDrive needs the version too, and its last
 * resort reads DriveMap. The tone and delay routines at the end do not use the record.
 */
#include "meridune/machine/hardware_profile.h"

#include <string>

#include "meridune/script/in_text_functions.h"
#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/machine_queries.h"
#include "platform/bios/clock.h"
#include "platform/bios/ports.h"
#include "platform/bios/processor.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/multiplex.h"

namespace meridune {

HardwareProfileRecord HardwareProfile;

namespace {

void Trace(const char* line) {
  if (RunSettings.DebugFlags & kTraceStartUp) pc::dos::ConsoleWrite(line);
}

// The stack pointer a program runs with; only its relation to what PUSH SP stores matters.
constexpr std::uint16_t kStackPointer = 0xFFFE;

}  // namespace

std::int32_t DetectDosVersion() {
  if (!IsDosPlatform()) return HardwareProfile.DosMinorTens;
  pc::dos::DosVersion version = pc::dos::GetDosVersion();
  HardwareProfile.DosMajor = version.major;
  // Integer division drops the last digit: minor 31 is kept as 30, so 3.31 compares as 330.
  HardwareProfile.DosMinorTens = version.minor / 10 * 10;
  HardwareProfile.DosBefore310 = version.major < 3 || (version.major == 3 && version.minor < 10);
  return HardwareProfile.DosMinorTens;
}

std::uint16_t DetectCpu() {
  // An initialised x87 holds control word 037Fh, so a high byte of 03h counts as a coprocessor.
  std::uint16_t controlWord = pc::bios::StoreFpuControlWord(0);
  std::uint16_t coprocessor = (controlWord >> 8) == 0x03 ? 0x0100 : 0;
  // The 8086 to 80186 store SP as already lowered by the push, the 80286 and later its value
  // before it. The shift then parts the older two: by 33 the 8086 leaves 0, while the 80186 shifts
  // by 1 and leaves FFFEh.
  if (pc::bios::PushStackPointer(kStackPointer) != kStackPointer) {
    // 8086 and 8088 shift by the full count; the 80186 takes it modulo 32.
    return coprocessor | (pc::bios::ShiftLeft(0xFFFF, 33) == 0 ? 0 : 1);
  }
  // Bit 14 is the nested task flag. In real mode an 80286 keeps it clear, while a 386 lets it be
  // set. The old flags go back before either result is returned.
  std::uint16_t flags = pc::bios::Flags16();
  pc::bios::SetFlags16(flags | 0x4000);
  bool nestedTaskStuck = (pc::bios::Flags16() & 0x4000) != 0;
  pc::bios::SetFlags16(flags);
  if (!nestedTaskStuck) return coprocessor | 2;
  // Bit 18, alignment check, cannot be changed on a 386. Processors later than the 80486 can
  // change it too and also come out as 4.
  std::uint32_t saved = pc::bios::Flags32();
  pc::bios::SetFlags32(saved ^ (std::uint32_t{1} << 18));
  bool toggled = ((pc::bios::Flags32() ^ saved) & (std::uint32_t{1} << 18)) != 0;
  pc::bios::SetFlags32(saved);
  return coprocessor | (toggled ? 4 : 3);
}

// Bit 7 of status port 3BAh keeps changing on a Hercules card but not on a plain MDA. If it holds
// still for 32766 reads, no flag is set, and the caller takes the card for an MDA.
void DetectHerculesCard() {
  std::uint8_t first = pc::bios::ReadPort(0x3BA) & 0x80;
  for (int i = 0; i < 32766; ++i) {
    if ((pc::bios::ReadPort(0x3BA) & 0x80) == first) continue;
    std::uint8_t model = pc::bios::ReadPort(0x3BA) & 0x70;
    if (model == 0x10) HardwareProfile.IsHgcPlus = 1;
    else if (model == 0x50) HardwareProfile.IsHerculesInColor = 1;
    else HardwareProfile.IsHgc = 1;
    return;
  }
}

void DetectVideoAdapter() {
  HardwareProfileRecord& p = HardwareProfile;
  // The BIOS keeps the CRT controller's port here: 3B4h for a monochrome adapter, 3D4h for a
  // colour one.
  if (pc::bios::ReadBiosDataWord(0x63) == 0x03B4) {
    p.ColourAdapter = 0;
    DetectHerculesCard();
    if (!p.IsHgc && !p.IsHgcPlus && !p.IsHerculesInColor) p.IsMda = 1;
    return;
  }
  std::uint8_t code = 0;
  if (pc::bios::DisplayCombination(&code)) {
    switch (code) {
      case 0x02: p.IsCga = 1; return;
      case 0x04: case 0x05: p.IsEga = 1; return;
      case 0x06: p.IsPga = 1; return;
      case 0x07: case 0x08: p.IsVga = 1; return;
      case 0x0B: case 0x0C: p.IsMcga = 1; return;
      default: break;
    }
  }
  // Reached when the BIOS has no display combination call or gives a code not listed above. An
  // answer below 2 is taken for an EGA, the rest for a CGA.
  if (pc::bios::EgaInformation(0x10) < 2) p.IsEga = 1;
  else p.IsCga = 1;
}

void LocateWindowsDirectory() {
  std::string text = "FullPathTo WIN.INI PathOnly";
  // The text is replaced in place by the path found. C:\WINDOWS\WIN.INI would leave C:\WINDOWS\,
  // with the backslash kept; a result no longer than the bare name leaves the field as it was.
  EvaluateFullPathToOf(text);
  constexpr std::size_t kNameLength = 7;  // WIN.INI
  if (text.size() > kNameLength) HardwareProfile.WindowsDirectory = text.substr(0, text.size() - kNameLength);
}

void DetectCdromExtensions() {
  // Zeroed first, so that a nonzero byte can only have come from the call.
  pc::dos::CdromDriveList list{};
  pc::dos::GetCdromDriveList(list);
  for (std::uint8_t byte : list) {
    if (byte) HardwareProfile.CdromPresent = 1;
  }
}

void DetectHardware() {
  HardwareProfileRecord& p = HardwareProfile;
  Trace("Determining CPU type\n");
  std::uint16_t cpu = DetectCpu();
  switch (cpu & 0xFF) {
    case 0: p.CpuIs8086 = 1; break;
    case 1: p.CpuIs80186 = 1; break;
    case 2: p.CpuIs80286 = 1; break;
    case 3: p.CpuIs80386 = 1; break;
    default: p.CpuIs80486 = 1; break;
  }
  if ((cpu >> 8) == 1) p.HasCoprocessor = 1;
  Trace("Determining video adapter type\n");
  DetectVideoAdapter();
  Trace("Determining keyboard type\n");
  // Bit 4 of this BIOS byte marks a 101- or 102-key keyboard.
  p.EnhancedKeyboard = (pc::bios::ReadBiosDataByte(0x96) & 0x10) ? 1 : 0;
  Trace("Building map of system's disk drives\n");
  BuildDriveMap();
  Trace("Attempting to locate Microsoft Windows\n");
  LocateWindowsDirectory();
  // Inside a Windows DOS box, Windows names its own directory: that one wins over PATH.
  std::string windir;
  // Windows stores this name in lower case, and the lookup is case-sensitive.
  GetProgramEnvironmentValue("windir=", windir);
  if (!windir.empty()) p.WindowsDirectory = windir.back() == '\\' ? windir : windir + "\\";
  Trace("Checking for CD-ROM drives\n");
  DetectCdromExtensions();
}

void DetectBootDrive() {
  HardwareProfileRecord& p = HardwareProfile;
  // DOS 4 and later tell the boot drive as 1 for A, so 3 + 40h gives 'C'. Majors of 10 and up are
  // OS/2 and go by COMSPEC instead.
  if (p.DosMajor >= 4 && p.DosMajor <= 9) {
    p.BootDrive = static_cast<char>(pc::dos::GetBootDrive() + 0x40);
    return;
  }
  std::string comspec;
  GetMasterEnvironmentValue("COMSPEC=", comspec);
  // Only a drive letter with its colon names a drive; a relative or empty COMSPEC does not.
  if (comspec.size() >= 2 && IsAsciiLetter(comspec[0]) && comspec[1] == ':') {
    p.BootDrive = AsciiUpper(comspec[0]);
  } else {
    p.BootDrive = DriveMap[2].DriveClass != kDriveAbsent ? 'C' : 'A';
  }
}

// Frequency 0 is a silent pause: the speaker ports are not touched and the duration is not raised
// to 75 ms. For a tone, 440 Hz gives divisor 2711, sent low byte first as mode byte B6h demands.
// Bits 0 and 1 of port 61h switch the speaker on, and writing back the kept value ends the tone.
void PlayTone(std::uint16_t frequency, std::uint16_t durationMs) {
  std::uint8_t kept = 0;
  if (frequency) {
    if (durationMs < 75) durationMs = 75;
    // Below 19 Hz the divisor would not fit the timer's 16 bits: the lowest tone it can play.
    std::uint32_t divisor = 1193180u / frequency;
    if (divisor > 0xFFFF) divisor = 0xFFFF;
    pc::bios::WritePort(0x43, 0xB6);
    pc::bios::WritePort(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
    pc::bios::WritePort(0x42, static_cast<std::uint8_t>(divisor >> 8));
    kept = pc::bios::ReadPort(0x61);
    pc::bios::WritePort(0x61, kept | 0x03);
  }
  DelayMilliseconds(durationMs);
  if (frequency) pc::bios::WritePort(0x61, kept);
}

// A timer tick lasts about 55 ms and the division rounds down: 500 ms waits for 9 ticks, and less
// than 55 ms adds none.
void DelayMilliseconds(std::int32_t ms) {
  pc::bios::WaitUntilTick(pc::bios::ElapsedTicks() + ms / 55);
}

}  // namespace meridune

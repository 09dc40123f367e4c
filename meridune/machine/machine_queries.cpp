/*
 * Answers each question by asking DOS, the BIOS or a port at the time of the call, and keeps no
 * results. Several queries first check the DOS version in HardwareProfile, so DetectDosVersion
 * must have run before them. Environment lookups first locate a block, the command processor's or
 * the program's own, as a bounded view and then share one scanner, FindValue.
 */
#include "meridune/machine/machine_queries.h"

#include <cstdio>
#include <span>

#include "meridune/machine/hardware_profile.h"
#include "platform/bios/clock.h"
#include "platform/bios/equipment.h"
#include "platform/bios/ports.h"
#include "platform/dos/dos.h"
#include "platform/dos/expanded_memory.h"
#include "platform/dos/master_environment.h"
#include "platform/dos/memory.h"
#include "platform/dos/multiplex.h"
#include "platform/dos/network_shells.h"

namespace meridune {
namespace {

constexpr std::size_t kEnvironmentValueLimit = 255;

// OS/2 reports its DOS version as 10 for 1.x and 20 for 2.x.
bool OsTwoBox() { return HardwareProfile.DosMajor >= 10; }

// A DOS environment block and its size in bytes; every scan stops at the size.
struct EnvironmentView {
  // Borrowed, not owned: the memory behind it must outlive the view.
  std::span<const std::uint8_t> bytes;
  std::uint16_t size = 0;
};

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Low byte first: 34h 12h gives 1234h. The caller must make sure that two bytes are there.
std::uint16_t Word(std::span<const std::uint8_t> at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// The primary command processor's block; the view borrows from `area`.
EnvironmentView LocateMasterEnvironment(pc::dos::EnvironmentArea& area) {
  area = pc::dos::MasterEnvironment();
  return {Bytes(area.bytes), area.size};
}

// meridune's own: the segment at PSP:2Ch, sized by its memory control block.
EnvironmentView LocateProgramEnvironment() {
  if (HardwareProfile.DosVersion() < 300) return {};
  std::span<std::uint8_t> psp = pc::dos::Paragraphs(pc::dos::ProgramPsp(), 16);
  // The word at 2Ch ends at byte 2Dh, so fewer than 2Eh bytes cannot hold it.
  if (psp.size() < 0x2E) return {};
  std::uint16_t segment = Word(psp.subspan(0x2C));
  pc::dos::MemoryBlock block;
  // A memory control block lies one paragraph below the memory it describes. Segment 0 means no
  // environment and is ruled out before the subtraction could wrap.
  if (segment == 0 || !pc::dos::ReadMemoryBlock(static_cast<std::uint16_t>(segment - 1), block)) return {};
  // Block sizes count 16-byte paragraphs: 32 of them make 512 bytes.
  std::uint16_t size = static_cast<std::uint16_t>(block.size * 16u);
  return {pc::dos::Paragraphs(segment, block.size), size};
}

// Entries are NUL-terminated strings, and an empty one ends the list. The first entry that starts
// with name wins: "PATH=" finds "C:\DOS" in "PATH=C:\DOS". The '=' in name is what keeps PATH from
// matching a longer name such as PATHEXT.
void FindValue(const EnvironmentView& env, std::string_view name, std::string& out) {
  out.clear();
  std::size_t end = std::min<std::size_t>(env.size, env.bytes.size());
  std::size_t at = 0;
  while (at < end && env.bytes[at] != 0) {
    std::size_t stop = at;
    while (stop < end && env.bytes[stop] != 0) ++stop;
    std::string_view entry(reinterpret_cast<const char*>(env.bytes.data()) + at, stop - at);
    if (entry.substr(0, name.size()) == name) {
      out = std::string(entry.substr(name.size(), kEnvironmentValueLimit));
      return;
    }
    at = stop + 1;
  }
}

}  // namespace

// FFh is the multiplex answer of an installed program. The version is tested first, so an older
// DOS is not sent the call at all.
int IsAppendLoaded() {
  return HardwareProfile.DosVersion() >= 330 && pc::dos::MultiplexInstallCheck(0xB700) == 0xFF;
}

int IsShareLoaded() {
  return HardwareProfile.DosVersion() >= 310 && pc::dos::MultiplexInstallCheck(0x1000) == 0xFF;
}

int IsAssignLoaded() { return pc::dos::MultiplexInstallCheck(0x0600) == 0xFF; }

int IsMicroChannel() {
  pc::bios::SystemConfiguration c = pc::bios::GetSystemConfiguration();
  // Carry or a nonzero AH means the BIOS does not know the call, and the feature byte then says
  // nothing. Bit 1 of it marks a Micro Channel bus.
  return !c.carry && c.ah == 0 && (c.featureByte1 & 0x02) != 0;
}

int IsNovellLoaded() { return pc::dos::NetwareShellVersion() == 0; }

std::int16_t GetCountryCode() {
  if (HardwareProfile.DosVersion() < 330) return 0;
  return static_cast<std::int16_t>(pc::dos::GetCountryInfo().code);
}

std::uint16_t GetBaseMemoryKb() { return pc::bios::BaseMemoryKb(); }

std::uint16_t GetExtendedMemoryKb() { return OsTwoBox() ? 0xFFFF : pc::bios::ExtendedMemoryKb(); }

std::uint16_t GetCmosExtendedMemoryKb() {
  if (OsTwoBox()) return 0xFFFF;
  // Port 70h selects the CMOS register that port 71h then reads, so each read needs its own select
  // just before it. A high byte of 0Ch and a low byte of 00h make 0C00h, or 3072 KB.
  pc::bios::WritePort(0x70, 0x18);
  std::uint8_t high = pc::bios::ReadPort(0x71);
  pc::bios::WritePort(0x70, 0x17);
  std::uint8_t low = pc::bios::ReadPort(0x71);
  return static_cast<std::uint16_t>(high << 8 | low);
}

std::uint16_t GetXmsFreeKb() {
  if (OsTwoBox() || !pc::dos::XmsPresent()) return 0;
  std::uint16_t largest = 0, total = 0;
  pc::dos::XmsQueryFree(largest, total);
  // The largest single free block, not the sum of all free memory.
  return largest;
}

std::uint16_t GetEmsTotalPages() {
  // Without a driver nothing answers the EMS interrupt, so its presence is checked before any
  // other EMS call.
  if (!pc::dos::EmsDriverPresent()) return 0;
  std::uint16_t freePages = 0, totalPages = 0;
  pc::dos::EmsGetPageCounts(freePages, totalPages);
  return totalPages;
}

std::int32_t GetEmsVersion() {
  if (!pc::dos::EmsDriverPresent()) return 0;
  std::uint8_t bcd = 0;
  pc::dos::EmsGetVersion(bcd);
  // The version is packed BCD, major digit in the high half: 32h gives 3 * 100 + 2 * 10 = 320.
  return (bcd >> 4) * 100 + (bcd & 0x0F) * 10;
}

void GetMasterEnvironmentValue(std::string_view name, std::string& out) {
  // Holds the bytes that the view points into, so it has to live until the scan is done.
  pc::dos::EnvironmentArea area;
  FindValue(LocateMasterEnvironment(area), name, out);
}

void GetProgramEnvironmentValue(std::string_view name, std::string& out) {
  FindValue(LocateProgramEnvironment(), name, out);
}

std::uint16_t GetMasterEnvironmentSize() {
  pc::dos::EnvironmentArea area;
  return LocateMasterEnvironment(area).size;
}

// Everything after the double NUL that closes the list counts as free. In a 512-byte block with
// the NULs at 100 and 101, used is 102 and 410 bytes are free. The loop stops one byte early so
// that the second byte of the pair is still inside the block.
std::uint16_t GetFreeMasterEnvironmentBytes() {
  pc::dos::EnvironmentArea area;
  EnvironmentView env = LocateMasterEnvironment(area);
  std::size_t end = std::min<std::size_t>(env.size, env.bytes.size());
  std::size_t used = end;  // no double NUL inside the block: nothing is free
  for (std::size_t i = 0; i + 1 < end; ++i) {
    if (env.bytes[i] == 0 && env.bytes[i + 1] == 0) {
      used = i + 2;
      break;
    }
  }
  return static_cast<std::uint16_t>(env.size > used ? env.size - used : 0);
}

void FormatSystemDate(std::string& out) {
  pc::bios::DateTime now = pc::bios::Now();
  char text[24];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.month, now.day, now.year - 1900);
  out = text;
}

void FormatSystemTime(std::string& out) {
  // One reading supplies all three fields; separate ones could fall on either side of a full
  // minute.
  pc::bios::DateTime now = pc::bios::Now();
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  out = text;
}

}  // namespace meridune

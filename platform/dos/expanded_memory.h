// The expanded-memory driver (INT 67h) and the extended-memory driver (XMS) as the machine has
// them. EMS keeps real pages: what a program copies into the page frame stays in the mapped
// logical page, so a test can check that memory lent away comes back intact. Failures can be
// injected per function.
//
// Machine-file keys ([hardware]):
//   ems = true | false        an EMS driver is loaded ("EMMXXXX0" at INT 67h's segment)
//   ems_status = N            what 40h answers (default 0, working)
//   ems_version = "4.0"       46h (major.minor)
//   ems_pages = N             total 16 KB pages (default 256)
//   ems_free_pages = N        free pages at start (default all)
//   ems_frame = "E000"        the page frame segment (hex)
//   ems_fail = "map:3, allocate"   functions that fail with 80h: status, frame, counts, allocate,
//                             map, release, version; ":N" only at the Nth call
//   xms = true | false        an XMS driver answers INT 2Fh 4300h with 80h
//   xms_version = "3.0"
//   xms_free_kb = N           total free extended memory (08h DX)
//   xms_largest_kb = N        largest free block (08h AX; default the total)
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace pc::dos {

inline constexpr size_t kEmsPageSize = 16384;
inline constexpr uint8_t kEmsPhysicalPages = 4;

// EMS status codes (AH).
enum EmsStatus : uint8_t {
  kEmsOk = 0x00,
  kEmsInternalError = 0x80,
  kEmsInvalidHandle = 0x83,
  kEmsNoMoreHandles = 0x85,
  kEmsMoreThanTotal = 0x87,
  kEmsMoreThanFree = 0x88,
  kEmsZeroPages = 0x89,
  kEmsLogicalPageOutOfRange = 0x8A,
  kEmsPhysicalPageOutOfRange = 0x8B,
};

void ResetExpandedMemory();  // from the machine, releasing every handle; the first use does it

bool EmsDriverPresent();
uint8_t EmsGetStatus();                                      // 40h
uint8_t EmsGetPageFrame(uint16_t& segment);                  // 41h
uint8_t EmsGetPageCounts(uint16_t& freePages, uint16_t& totalPages);  // 42h
uint8_t EmsAllocatePages(uint16_t pages, uint16_t& handle);  // 43h
uint8_t EmsMapPage(uint8_t physicalPage, uint16_t logicalPage, uint16_t handle);  // 44h
uint8_t EmsReleasePages(uint16_t handle);                    // 45h
uint8_t EmsGetVersion(uint8_t& version);                     // 46h: BCD, 40h for 4.0
// The 16 KB that physical page shows now (the mapped logical page, or the frame's own memory).
std::span<uint8_t> EmsFramePage(uint8_t physicalPage);
size_t EmsOpenHandles();

bool XmsPresent();
uint16_t XmsVersion();  // BCD, 0300h for 3.0
void XmsQueryFree(uint16_t& largestKb, uint16_t& totalKb);  // 08h

}  // namespace pc::dos

/*
 * Answers the EMS and XMS driver calls from one shared state, filled from the machine's hardware
 * settings on first use. The numbered EMS calls first pass a refusal check, which counts calls for
 * fault injection, and only then look at their arguments. Allocating gives a handle its own pages,
 * mapping points one of the four physical pages at one of them, and asking for a frame page
 * follows that mapping to the actual bytes. Nothing is copied when mappings change, so a page
 * keeps its contents while unmapped.
 */
#include "platform/dos/expanded_memory.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/bios/setting_values.h"
#include "platform/dos/list_text.h"
#include "platform/machine/settings.h"

namespace pc::dos {
namespace {

using Page = std::vector<uint8_t>;

// handle and logical mean something only while mapped is true; a default Mapping is an unmapped
// physical page.
struct Mapping {
  uint16_t handle = 0;
  uint16_t logical = 0;
  bool mapped = false;
};

// For "map:3" atCall is 3 and calls counts up from 0, so the third map call fails and the fourth
// works again.
struct Fault {
  unsigned atCall = 0;  // 0: every call
  unsigned calls = 0;
};

struct EmsState {
  bool ready = false;
  bool present = false;
  uint8_t status = kEmsOk;
  uint8_t version = 0x40;
  uint16_t frame = 0xE000;
  uint16_t totalPages = 256;
  uint16_t freePages = 256;
  // The size of a handle's vector is its page count; releasing adds that number back to freePages.
  std::map<uint16_t, std::vector<Page>> handles;
  std::array<Mapping, kEmsPhysicalPages> mappings{};
  // What a physical page shows while nothing is mapped there.
  std::array<Page, kEmsPhysicalPages> frameMemory;
  // The transparent comparison lets Fails search with a string_view without building a string.
  std::map<std::string, Fault, std::less<>> faults;
  bool xms = false;
  uint16_t xmsVersion = 0x0300;
  uint16_t xmsFreeKb = 0;
  uint16_t xmsLargestKb = 0;
};

EmsState& RawEms() {
  static EmsState state;
  return state;
}

// The first use reads the machine.
EmsState& Ems() {
  if (!RawEms().ready) ResetExpandedMemory();
  return RawEms();
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

bool Flag(std::string_view key) { return bios::SettingFlag("hardware", key, false); }

// Takes the whole text or nothing: "12" with blanks around it gives 12, while "12k", "-1", an
// empty text or a number too large for unsigned gives no value, and the callers then use their
// fallback.
std::optional<unsigned> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

unsigned NumberKey(std::string_view key, unsigned fallback) {
  auto text = machine::Setting("hardware", key);
  if (!text) return fallback;
  return Number(*text).value_or(fallback);
}

// "4.0" as BCD: 40h; "3.2" 32h.
unsigned VersionKey(std::string_view key, unsigned fallback) {
  auto text = machine::Setting("hardware", key);
  if (!text) return fallback;
  size_t dot = text->find('.');
  auto major = Number(std::string_view(*text).substr(0, dot));
  auto minor = dot == std::string::npos ? std::optional<unsigned>(0)
                                        : Number(std::string_view(*text).substr(dot + 1));
  if (!major || !minor || *major > 9 || *minor > 99) return fallback;
  // The major digit is shifted by 4 bits for EMS and by 8 for XMS, and the minor number is turned
  // into BCD: an xms_version of "3.10" gives 0300h | 10h = 0310h.
  return *major << (key == "xms_version" ? 8 : 4) | (*minor % 10 + (*minor / 10) * 16);
}

void ReadFaults(EmsState& s) {
  std::string text = Lower(machine::Setting("hardware", "ems_fail").value_or(""));
  for (std::string item : SplitList(text, ',')) {
    Fault fault;
    size_t colon = item.find(':');
    if (colon != std::string::npos) {
      // A call number that cannot be read becomes 0, which means that every call fails.
      fault.atCall = Number(item.substr(colon + 1)).value_or(0);
      item.resize(colon);
      while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    // A function listed twice keeps the later entry.
    s.faults[item] = fault;
  }
}

// True when the machine makes this call fail.
bool Fails(std::string_view function) {
  auto it = Ems().faults.find(function);
  if (it == Ems().faults.end()) return false;
  Fault& f = it->second;
  // Counts only calls of functions in the fault list, and only with a driver present, since
  // Refusal tests that first.
  ++f.calls;
  return f.atCall == 0 || f.calls == f.atCall;
}

// Without a driver every call fails; so does a call the machine injects a fault into.
std::optional<uint8_t> Refusal(std::string_view function) {
  if (!Ems().present) return kEmsInternalError;
  if (Fails(function)) return kEmsInternalError;
  return std::nullopt;
}

}  // namespace

void ResetExpandedMemory() {
  // Uses RawEms, because Ems would call back here as long as ready is false.
  EmsState& s = RawEms();
  // Drops the handles, mappings and fault counts together, so injected call numbers start again
  // from 1.
  s = EmsState{};
  s.ready = true;
  s.present = Flag("ems");
  s.status = static_cast<uint8_t>(bios::SettingHex("hardware", "ems_status", kEmsOk));
  s.version = static_cast<uint8_t>(VersionKey("ems_version", 0x40));
  s.frame = static_cast<uint16_t>(bios::SettingHex("hardware", "ems_frame", 0xE000));
  // Limited before the cast, so a large setting cannot wrap around in 16 bits. The free count
  // below is held to this total in turn.
  s.totalPages = static_cast<uint16_t>(std::min(NumberKey("ems_pages", 256), 2048u));
  s.freePages = static_cast<uint16_t>(
      std::min<unsigned>(NumberKey("ems_free_pages", s.totalPages), s.totalPages));
  for (Page& p : s.frameMemory) p.assign(kEmsPageSize, 0);
  ReadFaults(s);
  s.xms = Flag("xms");
  s.xmsVersion = static_cast<uint16_t>(VersionKey("xms_version", 0x0300));
  s.xmsFreeKb = static_cast<uint16_t>(std::min(NumberKey("xms_free_kb", 0), 0xFFFFu));
  s.xmsLargestKb = static_cast<uint16_t>(
      std::min<unsigned>(NumberKey("xms_largest_kb", s.xmsFreeKb), s.xmsFreeKb));
}

bool EmsDriverPresent() { return Ems().present; }

uint8_t EmsGetStatus() {
  if (auto r = Refusal("status")) return *r;
  return Ems().status;
}

uint8_t EmsGetPageFrame(uint16_t& segment) {
  if (auto r = Refusal("frame")) return *r;
  segment = Ems().frame;
  return kEmsOk;
}

uint8_t EmsGetPageCounts(uint16_t& freePages, uint16_t& totalPages) {
  if (auto r = Refusal("counts")) return *r;
  freePages = Ems().freePages;
  totalPages = Ems().totalPages;
  return kEmsOk;
}

uint8_t EmsAllocatePages(uint16_t pages, uint16_t& handle) {
  if (auto r = Refusal("allocate")) return *r;
  EmsState& s = Ems();
  // The order of the tests picks the code: with 256 pages in all and 10 free, a request for 300
  // answers 87h and one for 20 answers 88h. A refused call leaves handle as it was.
  if (pages == 0) return kEmsZeroPages;
  if (pages > s.totalPages) return kEmsMoreThanTotal;
  if (pages > s.freePages) return kEmsMoreThanFree;
  // The lowest unused number is taken, so released handles are used again; 254 is the last one
  // given out.
  uint16_t h = 1;  // handle 0 belongs to the operating system
  while (s.handles.count(h) != 0) ++h;
  if (h > 254) return kEmsNoMoreHandles;
  s.handles[h].assign(pages, Page(kEmsPageSize, 0));
  s.freePages = static_cast<uint16_t>(s.freePages - pages);
  handle = h;
  return kEmsOk;
}

uint8_t EmsMapPage(uint8_t physicalPage, uint16_t logicalPage, uint16_t handle) {
  if (auto r = Refusal("map")) return *r;
  EmsState& s = Ems();
  auto it = s.handles.find(handle);
  if (it == s.handles.end()) return kEmsInvalidHandle;
  if (physicalPage >= kEmsPhysicalPages) return kEmsPhysicalPageOutOfRange;
  // Comes before the range test, which would refuse FFFFh. Unmapping still needs a valid handle
  // and physical page.
  if (logicalPage == 0xFFFF) {  // unmaps, as EMS 4.0 allows
    s.mappings[physicalPage] = {};
    return kEmsOk;
  }
  if (logicalPage >= it->second.size()) return kEmsLogicalPageOutOfRange;
  s.mappings[physicalPage] = {handle, logicalPage, true};
  return kEmsOk;
}

uint8_t EmsReleasePages(uint16_t handle) {
  if (auto r = Refusal("release")) return *r;
  EmsState& s = Ems();
  auto it = s.handles.find(handle);
  if (it == s.handles.end()) return kEmsInvalidHandle;
  // Counted before the erase, which invalidates the iterator.
  s.freePages = static_cast<uint16_t>(s.freePages + it->second.size());
  s.handles.erase(it);
  // A mapping left behind would make EmsFramePage look up a handle that no longer exists and index
  // into an empty page list.
  for (Mapping& m : s.mappings) {
    if (m.mapped && m.handle == handle) m = {};
  }
  return kEmsOk;
}

uint8_t EmsGetVersion(uint8_t& version) {
  if (auto r = Refusal("version")) return *r;
  version = Ems().version;
  return kEmsOk;
}

// The span points at the page itself and does not follow later mappings, so fetch it again after
// mapping, releasing or resetting. An invalid physical page gives an empty span.
std::span<uint8_t> EmsFramePage(uint8_t physicalPage) {
  EmsState& s = Ems();
  if (physicalPage >= kEmsPhysicalPages) return {};
  if (s.frameMemory[physicalPage].empty()) s.frameMemory[physicalPage].assign(kEmsPageSize, 0);
  const Mapping& m = s.mappings[physicalPage];
  if (m.mapped) return s.handles[m.handle][m.logical];
  return s.frameMemory[physicalPage];
}

size_t EmsOpenHandles() { return Ems().handles.size(); }

bool XmsPresent() { return Ems().xms; }
uint16_t XmsVersion() { return Ems().xmsVersion; }
void XmsQueryFree(uint16_t& largestKb, uint16_t& totalKb) {
  largestKb = Ems().xms ? Ems().xmsLargestKb : 0;
  totalKb = Ems().xms ? Ems().xmsFreeKb : 0;
}

}  // namespace pc::dos

/*
 * Reads and writes single fields of directory entries inside the one page held in LibraryState.
 * Each accessor goes through GetMemberEntry, which checks the index, has the page loaded and
 * returns a view into its buffer; FieldOffsets then places the field. The page is shared, so use a
 * view before asking for another entry.
 */
#include "meridune/library/member_entries.h"

#include "meridune/common/byte_order.h"
#include "meridune/library/directory_pages.h"
#include "meridune/library/library_format.h"
#include "meridune/library/library_state.h"

namespace meridune {

namespace {

bool IsByteField(std::uint8_t f) {
  using namespace pvl;
  return f == FieldMark || f == FieldMethod || f == FieldAttributes || f == FieldReservedA ||
         f == FieldStartVolume || f == FieldReservedB || f == FieldDefaultQueueFlags || f == FieldQueueFlags;
}

bool IsWordField(std::uint8_t f) {
  using namespace pvl;
  return f == FieldDate || f == FieldTime || f == FieldCrc || f == FieldDestination;
}

bool IsLongField(std::uint8_t f) {
  using namespace pvl;
  return f == FieldOffset || f == FieldStoredSize || f == FieldExpandedSize;
}

}  // namespace

std::span<std::uint8_t> GetMemberEntry(std::uint32_t i) {
  if (i >= LibraryState.MemberCount) return {};
  // Must precede the use of PageFirst, which belongs to whichever page is loaded.
  LoadDirectoryPage(i);
  DirectoryPageRecord& page = LibraryState.Page;
  // With 47-byte entries and PageFirst 100, entry 103 starts at 3 * 47 = 141 and needs a buffer of
  // at least 188 bytes.
  const std::size_t at = std::size_t{i - page.PageFirst} * pvl::EntrySize;
  if (at + pvl::EntrySize > page.PageBuffer.size()) return {};
  return std::span(page.PageBuffer).subspan(at, pvl::EntrySize);
}

std::uint8_t GetMemberByte(std::uint32_t i, std::uint8_t field) {
  std::span<std::uint8_t> e = GetMemberEntry(i);
  // The field test comes before the look-up, so a number of another width never indexes
  // FieldOffsets here.
  return e.empty() || !IsByteField(field) ? 0 : e[pvl::FieldOffsets[field]];
}

void SetMemberByte(std::uint32_t i, std::uint8_t field, std::uint8_t value) {
  std::span<std::uint8_t> e = GetMemberEntry(i);
  if (e.empty()) return;
  if (IsByteField(field)) e[pvl::FieldOffsets[field]] = value;
  LibraryState.Page.PageDirty = 1;
}

std::uint16_t GetMemberWord(std::uint32_t i, std::uint8_t field) {
  std::span<std::uint8_t> e = GetMemberEntry(i);
  return e.empty() || !IsWordField(field) ? 0 : ReadU16(e, pvl::FieldOffsets[field]);
}

void SetMemberWord(std::uint32_t i, std::uint8_t field, std::uint16_t value) {
  std::span<std::uint8_t> e = GetMemberEntry(i);
  if (e.empty()) return;
  if (IsWordField(field)) PutU16(e, pvl::FieldOffsets[field], value);
  LibraryState.Page.PageDirty = 1;
}

std::uint32_t GetMemberLong(std::uint32_t i, std::uint8_t field) {
  std::span<std::uint8_t> e = GetMemberEntry(i);
  return e.empty() || !IsLongField(field) ? 0 : ReadU32(e, pvl::FieldOffsets[field]);
}

// The view aliases the page buffer, and writing through it does not set PageDirty as the setters
// do.
std::span<std::uint8_t> GetMemberFieldPointer(std::uint32_t i, std::uint8_t field) {
  std::span<std::uint8_t> e = GetMemberEntry(i);
  if (e.empty()) return {};
  if (field == pvl::FieldName) return e.subspan(pvl::FieldOffsets[field], pvl::NameFieldSize);
  if (field == pvl::FieldGroups || field == pvl::FieldRequiredGroups) return e.subspan(pvl::FieldOffsets[field], 3);
  return {};
}

}  // namespace meridune

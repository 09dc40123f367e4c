/*
 * Turns raw library bytes into header, destination and volume records, and judges whether offsets
 * and member names from the file can be used. CheckLibraryLayout works on the offsets alone,
 * before the tables are read. ReadLibraryTables then walks forward from the header; the size of
 * each later table depends on a count read just before it, so the order of the reads is fixed. The
 * text fields pass through CountedText, which keeps a wrong length byte from reaching past the
 * buffer.
 */
#include "meridune/library/library_tables.h"

#include <algorithm>

#include "meridune/common/byte_order.h"
#include "meridune/library/library_format.h"
#include "meridune/script/script_error_numbers.h"
#include "platform/dos/dos_path.h"

namespace meridune {

// The smallest of three lengths wins: a length byte of 200 with a limit of 15, at the start of a
// 10-byte buffer, yields 9 characters. The test for a start beyond the buffer also keeps the
// subtraction from wrapping.
std::string CountedText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t limit) {
  if (at >= bytes.size()) return {};
  std::size_t length = std::min<std::size_t>({bytes[at], limit, bytes.size() - at - 1});
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + length));
}

// Two fields are indexed directly, without the clamping CountedText gives the others, so the
// caller must pass a full HeaderSize span.
LibraryHeaderRecord ParseLibraryHeader(std::span<const std::uint8_t> header) {
  LibraryHeaderRecord h;
  h.LibraryName = CountedText(header, pvl::HeaderLibraryName, pvl::LibraryNameLimit);
  h.SeriesName = CountedText(header, pvl::HeaderSeriesName, pvl::SeriesNameLimit);
  h.UseDiskId = header[pvl::HeaderUseDiskId];
  h.DriveRequirement = header[pvl::HeaderDriveRequirement];
  h.DefaultDirectory = CountedText(header, pvl::HeaderDefaultDirectory, pvl::DefaultDirectoryLimit);
  return h;
}

VolumeRecord ParseVolumeRecord(std::span<const std::uint8_t> record) {
  VolumeRecord v;
  v.VolumeName = CountedText(record, pvl::VolumeNameAt, pvl::VolumeNameLimit);
  v.LabelText = CountedText(record, pvl::VolumeLabelAt, pvl::VolumeLabelLimit);
  v.VolumeStart = ReadU32(record, pvl::VolumeStartAt);
  return v;
}

std::string ParseDestinationRecord(std::span<const std::uint8_t> record) {
  return CountedText(record, 0, pvl::DestinationTextLimit);
}

// On false the header or destinations may already be filled in, so the tables count only after
// true. The running position has 64 bits so that adding a table size to it cannot wrap.
bool ReadLibraryTables(const ReadAtFunction& read, std::uint32_t headerOffset, std::uint64_t end,
                       LibraryTablesRecord& tables) {
  std::uint64_t at = headerOffset;
  std::vector<std::uint8_t> fixed(pvl::HeaderSize + pvl::ReservedAfterHeader + 2);
  if (at + fixed.size() > end || !read(headerOffset, fixed)) return false;
  tables.Header = ParseLibraryHeader(std::span(fixed).first(pvl::HeaderSize));
  const std::uint16_t destinationCount = ReadU16(fixed, fixed.size() - 2);
  at += fixed.size();

  // The destination records and the volume count behind them.
  // Sizes come from the file: they are checked against it before anything is allocated.
  const std::size_t destinationBytes = std::size_t{pvl::DestinationSize} * destinationCount + 1;
  // Three destinations of 88 bytes need 265 bytes here, the last being the volume count. Ending
  // exactly at end is allowed.
  if (at + destinationBytes > end) return false;
  std::vector<std::uint8_t> destinations(destinationBytes);
  // The position lies below end, which OpenLibrary derives from a 32-bit file size, so the cast
  // keeps its value.
  if (!read(static_cast<std::uint32_t>(at), destinations)) return false;
  tables.Destinations.clear();
  for (std::uint16_t k = 0; k < destinationCount; ++k)
    tables.Destinations.push_back(ParseDestinationRecord(
        std::span(destinations).subspan(std::size_t{k} * pvl::DestinationSize, pvl::DestinationSize)));
  at += destinations.size();

  const std::uint8_t volumeCount = destinations.back() == 0 ? 1 : destinations.back();
  const std::size_t volumeBytes = std::size_t{pvl::VolumeRecordSize} * volumeCount;
  if (at + volumeBytes > end) return false;
  std::vector<std::uint8_t> volumes(volumeBytes);
  if (!read(static_cast<std::uint32_t>(at), volumes)) return false;
  tables.Volumes.clear();
  for (std::uint8_t v = 0; v < volumeCount; ++v)
    tables.Volumes.push_back(ParseVolumeRecord(
        std::span(volumes).subspan(std::size_t{v} * pvl::VolumeRecordSize, pvl::VolumeRecordSize)));
  return true;
}

// The sums are made in 64 bits: a directory offset close to 0xFFFFFFFF would otherwise wrap to a
// small number and seem to fit.
int CheckLibraryLayout(std::uint64_t end, std::uint32_t directoryOffset, std::uint32_t headerOffset) {
  if (std::uint64_t{directoryOffset} + pvl::TagSize > end) return NoLibraryTagError;
  if (std::uint64_t{headerOffset} < std::uint64_t{directoryOffset} + pvl::TagSize + pvl::EntrySize) return NoMemberEntriesError;
  // The header, its reserved bytes and the destination count must be there; the tables behind
  // them are checked as they are read.
  if (std::uint64_t{headerOffset} + pvl::HeaderSize + pvl::ReservedAfterHeader + 2 > end) return 171;
  return 0;
}

// Without a NUL the whole field is returned, so a caller that needs a terminated name has to test
// for that separately.
std::string MemberNameOf(std::span<const std::uint8_t> field) {
  auto nul = std::find(field.begin(), field.end(), 0);
  return std::string(field.begin(), nul);
}

bool IsPlainMemberName(std::span<const std::uint8_t> field) {
  if (std::find(field.begin(), field.end(), 0) == field.end()) return false;
  const std::string name = MemberNameOf(field);
  if (name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos) return false;
  return pc::dos::IsValidDosName(name) && pc::dos::DeviceOf(name) == pc::dos::Device::kNone;
}

}  // namespace meridune

/*
 * Finds and checks the record near the end of a file that tells where the language module, script
 * and library lie. TrailerOffsetsValid measures the script and library offsets against the Start
 * that FindContainerTrailer fills in, so a successful search must come first.
 */
#include <algorithm>

#include "meridune/common/byte_order.h"
#include "meridune/script/container_format.h"

namespace meridune {

bool FindContainerTrailer(std::span<const std::uint8_t> tail, std::uint32_t fileSize,
                          ContainerTrailer& trailer) {
  const std::size_t markerSize = TrailerMarker.size();
  if (tail.size() < markerSize || tail.size() > fileSize) return false;
  const std::uint32_t tailStart = fileSize - static_cast<std::uint32_t>(tail.size());
  // Testing before the decrement lets the unsigned index stop after 0; a 2048-byte tail is
  // searched from 2036 down.
  for (std::size_t at = tail.size() - markerSize + 1; at-- > 0;) {
    if (!std::equal(TrailerMarker.begin(), TrailerMarker.end(), tail.begin() + at)) continue;
    std::uint32_t markerOffset = tailStart + static_cast<std::uint32_t>(at);
    if (markerOffset < TrailerMarkerOffset) continue;
    std::uint32_t start = markerOffset - TrailerMarkerOffset;
    // In a 10000-byte file a start of 9952 just fits; 9953 is passed over and the search goes on.
    if (start < tailStart || std::uint64_t{start} + TrailerSize > fileSize) continue;
    std::span<const std::uint8_t> record = tail.subspan(start - tailStart, TrailerSize);
    trailer.Start = start;
    trailer.LanguageModuleOffset = ReadU32(record, 0);
    // The limit keeps the label within bytes 5 to 18, ahead of the marker.
    std::size_t labelLength = std::min<std::size_t>(record[4], 14);
    trailer.LanguageModuleLabel.assign(reinterpret_cast<const char*>(record.data() + 5), labelLength);
    trailer.ScriptOffset = ReadU32(record, 32);
    trailer.LibraryHeaderOffset = ReadU32(record, 36);
    trailer.LibraryDataOffset = ReadU32(record, 40);
    trailer.LibraryDirectoryOffset = ReadU32(record, 44);
    return true;
  }
  return false;
}

bool TrailerOffsetsValid(const ContainerTrailer& t) {
  auto inside = [&](std::uint32_t offset, std::uint32_t size) {
    return std::uint64_t{offset} + size <= t.Start;
  };
  if (t.LibraryDataOffset != 0) {
    if (!inside(t.LibraryDataOffset, 6) || !inside(t.LibraryDirectoryOffset, 6) ||
        !inside(t.LibraryHeaderOffset, 1))
      return false;
  }
  if (t.ScriptOffset != 0) {
    // The counted tag takes 9 bytes, so with library data at 5000 the script may start at 4991 at
    // the latest.
    std::uint32_t end = t.LibraryDataOffset != 0 ? t.LibraryDataOffset : t.Start;
    if (std::uint64_t{t.ScriptOffset} + ScriptSectionTag.size() + 1 > end) return false;
  }
  return true;
}

}  // namespace meridune

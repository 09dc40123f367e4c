// The library's layout checks and tables over arbitrary bytes taken as a library file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "meridune/common/byte_order.h"
#include "meridune/library/library_format.h"
#include "meridune/library/library_tables.h"

// Treats the input as a library file: the offsets in the trailer pass the layout check first, then
// the tables are read through a callback that refuses anything outside the input, and up to 64
// member names are checked. A broken rule traps, while input that is refused simply returns.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace meridune;
  std::span<const std::uint8_t> file(data, size);
  if (size < pvl::TrailerSize) return 0;
  const std::uint32_t headerOffset = ReadU32(file, size - 12);
  const std::uint32_t directoryOffset = ReadU32(file, size - 4);
  const std::uint64_t end = size - pvl::TrailerSize;
  if (CheckLibraryLayout(end, directoryOffset, headerOffset) != 0) return 0;
  auto read = [&](std::uint32_t offset, std::span<std::uint8_t> bytes) {
    // Added in 64 bits, since an offset near the top of 32 bits would wrap and pass.
    if (std::uint64_t{offset} + bytes.size() > size) return false;
    if (!bytes.empty()) std::memcpy(bytes.data(), data + offset, bytes.size());
    return true;
  };
  LibraryTablesRecord tables;
  if (ReadLibraryTables(read, headerOffset, end, tables) && tables.Volumes.empty()) __builtin_trap();
  const std::uint32_t entries = (headerOffset - directoryOffset - pvl::TagSize) / pvl::EntrySize;
  for (std::uint32_t i = 0; i < entries && i < 64; ++i) {
    const std::size_t at = directoryOffset + pvl::TagSize + std::size_t{i} * pvl::EntrySize + pvl::FieldOffsets[pvl::FieldName];
    if (at + pvl::NameFieldSize > size) break;
    std::span<const std::uint8_t> name = file.subspan(at, pvl::NameFieldSize);
    // Eight characters, a dot and three more make 12.
    if (IsPlainMemberName(name) && MemberNameOf(name).size() > 12) __builtin_trap();
  }
  return 0;
}

// A small dBase III table layer: open a table and read its header and field list, read and write
// record n (from 1), close it (rewriting the header's date and record count when it was changed).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace menutable {

// The fixed part of a table file's header.
inline constexpr size_t kDbfHeaderSize = 32;
inline constexpr size_t kDbfDateOffset = 1;  // year - 1900, month, day
inline constexpr size_t kDbfRecordCountOffset = 4;  // u32
inline constexpr size_t kDbfHeaderLengthOffset = 8;  // u16: bytes before the first record
inline constexpr size_t kDbfRecordLengthOffset = 10;  // u16: deletion flag included
inline constexpr size_t kDbfDescriptorSize = 32;
inline constexpr uint8_t kDbfHeaderEnd = 0x0D;
inline constexpr uint8_t kDbfEndMark = 0x1A;  // after the last record

struct DbfField {
  std::array<char, 12> name{};  // up to 11 characters and a terminator
  char type = 0;
  uint16_t length = 0;
  uint16_t decimals = 0;
};

// What the header says.
struct DbfHeader {
  uint16_t version = 0;  // the low three bits of header byte 0
  std::array<uint8_t, 3> date{};  // as read at open
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint16_t fieldCount = 0;
  std::vector<DbfField> fields;
};

// An open table, owned by the caller between DbfOpen and DbfClose.
struct DbfTable : DbfHeader {
  std::optional<pc::dos::Handle> file;  // open, binary, read and write
  uint16_t modified = 0;

  DbfTable() = default;
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;
  // A table dropped without DbfClose still gives its file back (the header is not rewritten).
  ~DbfTable();
};

// Reads and checks a header held in memory: `bytes` starts at the file's first byte and holds at
// least the header length. Refuses (false) a version whose low three bits are not 3, a header
// shorter than one descriptor plus its end byte, a missing 0Dh after the descriptors, a record
// shorter than 2 bytes or one that is not the deletion flag plus the fields' lengths: callers
// index records by these numbers, so a header that disagrees with itself is not a table.
bool DbfParseHeader(std::span<const uint8_t> bytes, DbfHeader& header);

// Why DbfOpen gave none.
enum class DbfOpenFailure { kCannotOpen, kHeaderUnreadable, kHeaderRefused };

// Opens the table for binary reading and writing; none when it cannot be opened or its header
// cannot be read whole or is refused by DbfParseHeader (`failure`, when given, says which).
// Nothing stays open on failure.
std::unique_ptr<DbfTable> DbfOpen(std::string_view path, DbfOpenFailure* failure = nullptr);

// Record n from 1, record-length bytes; 0 on success, 1 when it cannot be read or written whole
// (also when n is 0 or the buffer is shorter than a record). A write sets `modified`.
int DbfReadRecord(DbfTable& table, uint32_t n, std::span<uint8_t> buffer);
int DbfWriteRecord(DbfTable& table, uint32_t n, std::span<const uint8_t> buffer);

// How many whole records the file holds after the header, whatever the header's count says.
uint32_t DbfRecordsInFile(DbfTable& table);

// True when the file ends right after the records that the header counts, with or without the
// end mark: only then do appended records follow the counted ones.
bool DbfEndsAfterRecords(DbfTable& table);

// Appends whole records (a multiple of the record length) after the counted ones, puts the end mark
// after them and raises the header's record count on disk and in `table`. 0 on success; 1 when the
// file does not end after its records or the records cannot be written whole; 2 when the header
// cannot be rewritten. On failure the file is cut back to what it was.
int DbfAppendRecords(DbfTable& table, std::span<const uint8_t> records);

// When modified, rewrites the header's date (as read at open) and record count; then closes the
// file and releases the table, also after a failure. 0 on success, 1 on failure.
int DbfClose(std::unique_ptr<DbfTable> table);

// The place of a field within a record: offsets count from 1 (after the deletion flag); names match
// over 12 characters without regard to case, so a shorter name must match the whole stored name.
struct DbfFieldPlace {
  size_t offset = 0;
  size_t length = 0;
};
std::optional<DbfFieldPlace> DbfFindField(const DbfHeader& header, std::string_view name);

}  // namespace menutable

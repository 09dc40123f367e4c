// The table file: open, record reads and writes, close with the header's count rewritten.
#include <limits>

#include "tools/menutable/dbf_table.h"
#include "tools/menutable/little_endian.h"

namespace menutable {
namespace {

namespace dos = pc::dos;

bool ReadWhole(dos::Handle handle, std::span<uint8_t> buffer) {
  size_t done = 0;
  return dos::ReadFile(handle, buffer, done) == dos::kOk && done == buffer.size();
}

bool WriteWhole(dos::Handle handle, std::span<const uint8_t> data) {
  size_t done = 0;
  return dos::WriteFile(handle, data, done) == dos::kOk && done == data.size();
}

bool SeekTo(dos::Handle handle, uint64_t offset) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
  uint32_t position = 0;
  return dos::SeekFile(handle, static_cast<int32_t>(offset), dos::kSeekStart, position) ==
         dos::kOk;
}

// Seeks to record n; false when n is 0, the buffer cannot hold a record or the place is unreachable.
bool SeekToRecord(const DbfTable& table, uint32_t n, size_t bufferSize) {
  if (!table.file || n == 0 || bufferSize < table.recordLength) return false;
  const uint64_t offset = table.headerLength + uint64_t{n - 1} * table.recordLength;
  return SeekTo(*table.file, offset);
}

// Where the counted records end: the end mark's place.
uint64_t RecordsEnd(const DbfTable& table) {
  return table.headerLength + uint64_t{table.recordCount} * table.recordLength;
}

// Undoes a failed append: the end mark goes back to its place (when the file had one) and the
// file is cut to its old size.
void CutBack(const DbfTable& table, uint64_t oldSize) {
  const uint64_t end = RecordsEnd(table);
  const uint8_t mark = kDbfEndMark;
  if (oldSize > end && SeekTo(*table.file, end)) WriteWhole(*table.file, std::span(&mark, 1));
  if (SeekTo(*table.file, oldSize)) dos::TruncateFile(*table.file);
}

}  // namespace

DbfTable::~DbfTable() {
  if (file) dos::CloseFile(*file);
}

std::unique_ptr<DbfTable> DbfOpen(std::string_view path, DbfOpenFailure* failure) {
  auto fail = [failure](DbfOpenFailure why) {
    if (failure) *failure = why;
    return nullptr;
  };
  auto table = std::make_unique<DbfTable>();
  dos::Handle handle = 0;
  if (dos::OpenFile(path, dos::kOpenReadWrite, handle) != dos::kOk) {
    return fail(DbfOpenFailure::kCannotOpen);
  }
  table->file = handle;
  std::vector<uint8_t> header(kDbfHeaderSize);
  if (!ReadWhole(handle, header)) return fail(DbfOpenFailure::kHeaderUnreadable);
  const uint16_t headerLength = ReadU16Le(header, kDbfHeaderLengthOffset);
  if (headerLength > kDbfHeaderSize) {
    header.resize(headerLength);
    if (!ReadWhole(handle, std::span(header).subspan(kDbfHeaderSize))) {
      return fail(DbfOpenFailure::kHeaderUnreadable);
    }
  }
  if (!DbfParseHeader(header, *table)) return fail(DbfOpenFailure::kHeaderRefused);
  return table;
}

int DbfReadRecord(DbfTable& table, uint32_t n, std::span<uint8_t> buffer) {
  if (!SeekToRecord(table, n, buffer.size())) return 1;
  return ReadWhole(*table.file, buffer.first(table.recordLength)) ? 0 : 1;
}

int DbfWriteRecord(DbfTable& table, uint32_t n, std::span<const uint8_t> buffer) {
  if (!SeekToRecord(table, n, buffer.size())) return 1;
  if (!WriteWhole(*table.file, buffer.first(table.recordLength))) return 1;
  table.modified = 1;
  return 0;
}

uint32_t DbfRecordsInFile(DbfTable& table) {
  uint32_t size = 0;
  if (!table.file || dos::SeekFile(*table.file, 0, dos::kSeekEnd, size) != dos::kOk) return 0;
  if (size <= table.headerLength) return 0;
  return (size - table.headerLength) / table.recordLength;
}

bool DbfEndsAfterRecords(DbfTable& table) {
  uint32_t size = 0;
  if (!table.file || dos::SeekFile(*table.file, 0, dos::kSeekEnd, size) != dos::kOk) return false;
  const uint64_t end = RecordsEnd(table);
  if (size == end) return true;
  std::array<uint8_t, 1> last{};
  return size == end + 1 && SeekTo(*table.file, end) && ReadWhole(*table.file, last) &&
         last[0] == kDbfEndMark;
}

int DbfAppendRecords(DbfTable& table, std::span<const uint8_t> records) {
  if (records.empty() || records.size() % table.recordLength != 0) return 1;
  const uint64_t added = records.size() / table.recordLength;
  if (added > std::numeric_limits<uint32_t>::max() - table.recordCount) return 1;
  if (!DbfEndsAfterRecords(table)) return 1;
  const dos::Handle handle = *table.file;
  uint32_t oldSize = 0;
  if (dos::SeekFile(handle, 0, dos::kSeekEnd, oldSize) != dos::kOk) return 1;
  std::vector<uint8_t> bytes(records.begin(), records.end());
  bytes.push_back(kDbfEndMark);
  // The old end mark is overwritten last and the count raised after that, so until then every
  // reader still sees the old table, and a failure is undone by cutting the file back.
  const uint64_t end = RecordsEnd(table);
  if (!SeekTo(handle, end + 1) || !WriteWhole(handle, std::span(bytes).subspan(1)) ||
      !SeekTo(handle, end) || !WriteWhole(handle, std::span(bytes).first(1))) {
    CutBack(table, oldSize);
    return 1;
  }
  std::array<uint8_t, kDbfHeaderSize> header{};
  const uint32_t count = table.recordCount + static_cast<uint32_t>(added);
  if (!SeekTo(handle, 0) || !ReadWhole(handle, header)) {
    CutBack(table, oldSize);
    return 2;
  }
  WriteU32Le(header, kDbfRecordCountOffset, count);
  if (!SeekTo(handle, 0) || !WriteWhole(handle, header)) {
    // A short write may have left part of the new count behind.
    WriteU32Le(header, kDbfRecordCountOffset, table.recordCount);
    if (SeekTo(handle, 0)) WriteWhole(handle, header);
    CutBack(table, oldSize);
    return 2;
  }
  table.recordCount = count;
  return 0;
}

int DbfClose(std::unique_ptr<DbfTable> table) {
  if (!table || !table->file) return 1;
  int result = 0;
  const dos::Handle handle = *table->file;
  if (table->modified) {
    std::array<uint8_t, kDbfHeaderSize> header{};
    if (!SeekTo(handle, 0) || !ReadWhole(handle, header)) {
      result = 1;
    } else {
      std::copy(table->date.begin(), table->date.end(), header.begin() + kDbfDateOffset);
      WriteU32Le(header, kDbfRecordCountOffset, table->recordCount);
      if (!SeekTo(handle, 0) || !WriteWhole(handle, header)) result = 1;
    }
  }
  table->file.reset();
  if (dos::CloseFile(handle) != dos::kOk) result = 1;
  return result;
}

}  // namespace menutable

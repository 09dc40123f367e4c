// Reading and checking a dBase III header held in memory; finding a field by name.
#include <algorithm>

#include "tools/menutable/ascii_case.h"
#include "tools/menutable/dbf_table.h"
#include "tools/menutable/little_endian.h"

namespace menutable {
namespace {

constexpr size_t kNameLength = 11;  // descriptor bytes 0-10
constexpr size_t kTypeOffset = 11;
constexpr size_t kLengthOffset = 16;
constexpr size_t kDecimalsOffset = 17;
// One more than a stored name can hold, so a wanted name of 12 or more characters fails to match
// instead of matching by its first 11.
constexpr size_t kNameCompareLength = 12;

// The twelfth byte of the name stays zero, so a terminator is found even when all 11 descriptor
// bytes are used.
std::string_view StoredName(const DbfField& field) {
  std::string_view name(field.name.data(), field.name.size());
  return name.substr(0, name.find('\0'));
}

}  // namespace

bool DbfParseHeader(std::span<const uint8_t> bytes, DbfHeader& header) {
  if (bytes.size() < kDbfHeaderSize) return false;
  DbfHeader parsed;
  // The higher bits are ignored: 83h and 03h both give 3.
  parsed.version = bytes[0] & 0x07;
  if (parsed.version != 3) return false;
  std::copy_n(bytes.begin() + kDbfDateOffset, 3, parsed.date.begin());
  parsed.recordCount = ReadU32Le(bytes, kDbfRecordCountOffset);
  parsed.headerLength = ReadU16Le(bytes, kDbfHeaderLengthOffset);
  parsed.recordLength = ReadU16Le(bytes, kDbfRecordLengthOffset);
  if (parsed.headerLength < kDbfHeaderSize + 1 || bytes.size() < parsed.headerLength) return false;
  if (parsed.recordLength < 2) return false;
  // The division drops pad bytes: a header length of 100 gives (100 - 32 - 1) / 32 = 2 fields,
  // with the end byte expected at 96.
  parsed.fieldCount =
      static_cast<uint16_t>((parsed.headerLength - kDbfHeaderSize - 1) / kDbfDescriptorSize);
  // The end byte follows the last descriptor; a header may carry pad bytes after it.
  const size_t end = kDbfHeaderSize + size_t{parsed.fieldCount} * kDbfDescriptorSize;
  if (bytes[end] != kDbfHeaderEnd) return false;
  // Starts at 1 for the deletion flag, so a header without fields fails the comparison below.
  size_t recordLength = 1;
  for (size_t i = 0; i < parsed.fieldCount; ++i) {
    auto descriptor = bytes.subspan(kDbfHeaderSize + i * kDbfDescriptorSize, kDbfDescriptorSize);
    DbfField field;
    std::copy_n(descriptor.begin(), kNameLength, field.name.begin());
    field.type = static_cast<char>(descriptor[kTypeOffset]);
    field.length = descriptor[kLengthOffset];
    field.decimals = descriptor[kDecimalsOffset];
    recordLength += field.length;
    parsed.fields.push_back(field);
  }
  if (recordLength != parsed.recordLength) return false;
  // Assigned only after every check, so a refused header leaves the caller's object unchanged.
  header = std::move(parsed);
  return true;
}

std::optional<DbfFieldPlace> DbfFindField(const DbfHeader& header, std::string_view name) {
  const std::string_view wanted = name.substr(0, std::min(name.size(), kNameCompareLength));
  // The running sum gives the place: after fields of 10 and 5 bytes the third starts at 16.
  size_t offset = 1;
  for (const DbfField& field : header.fields) {
    const std::string_view stored = StoredName(field);
    if (SameTextIgnoringCase(stored, wanted)) {
      return DbfFieldPlace{offset, field.length};
    }
    offset += field.length;
  }
  return std::nullopt;
}

}  // namespace menutable

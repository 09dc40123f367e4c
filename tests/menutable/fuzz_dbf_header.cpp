// Any bytes as the start of a table file: the header check must never read outside them, and a
// header it accepts must place every field inside the record.
#include <cstdlib>

#include "tools/menutable/dbf_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  menutable::DbfHeader header;
  if (!menutable::DbfParseHeader(std::span(data, size), header)) return 0;
  size_t end = 1;
  for (const auto& field : header.fields) {
    auto place = menutable::DbfFindField(header, field.name.data());
    if (!place || place->offset + place->length > header.recordLength) std::abort();
    end += field.length;
  }
  if (end != header.recordLength || header.fields.size() != header.fieldCount) std::abort();
  return 0;
}

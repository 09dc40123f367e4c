// Value functions: upper-case words anywhere in a text (SYSTEMDATE, FREESPACEONDRIVE C) replaced
// by a value of the machine or the run.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace meridune {

// One pass over piece: the first name of the table's order that occurs is replaced at its first
// occurrence. False when no name occurs.
bool ReplaceFirstValueFunction(std::string& piece);

// The values that come from the file primitives, the library and the system-file backups, each
// filled in where that service is built.
struct ValueSourcesRecord {
  std::int32_t (*FileSize)(std::string_view path);
  std::int32_t (*SizeOfGroup)(std::string_view groups);
  // The name under which the file's backup would be written; nothing is deleted or made.
  std::string (*BackupNameFor)(std::string_view file);
  // The temporary directory on a drive with bytesNeeded free, made once per run.
  std::string (*TempDirectory)(std::int32_t bytesNeeded);
};

extern ValueSourcesRecord ValueSources;

}  // namespace meridune

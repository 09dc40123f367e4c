// The keys a machine file may hold, beside the drives and the DOS settings that machine_file.cpp
// reads itself: what each takes, so that a mistyped key or a wrong value is refused when the file
// is read rather than ignored when the key is looked up.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <toml++/toml.h>

namespace pc::machine {

enum class KeyValue : uint8_t {
  kFlag,    // true or false
  kNumber,  // a whole number, 0 or more
  kHex,     // hexadecimal digits as text ("3B4"), or a whole number
  kHexOrNone,  // the same, or "none"
  kText,
  kVersion,  // "major.minor", as "4.0"
  kCpu,
  kAdapter,
  kClockMode,
  kDateTime,  // "YYYY-MM-DD HH:MM[:SS]"
};

struct KnownKey {
  std::string_view section;
  std::string_view key;
  KeyValue value;
};

// Every known key, section by section: what docs/machine-file.md describes.
std::span<const KnownKey> KnownKeys();
// A known key of a section ("hardware", "dos", "clock", "drive"), or null.
const KnownKey* FindKnownKey(std::string_view section, std::string_view key);
// Whether the file's value is one of this kind. A number given for a hexadecimal key comes back
// in hex (settings hold hexadecimal text); otherwise hexText is left alone.
bool ValueFits(const toml::node& value, KeyValue kind, std::string& hexText);
// What a value of this kind looks like, for a message.
std::string KeyValueWanted(KeyValue value);
// The name among names that is within a slip or two of word, or empty.
std::string_view NearestName(std::string_view word, std::span<const std::string_view> names);
// "unknown key colour" with the nearest known key, or the known ones when none is near.
std::string UnknownKeyText(std::string_view section, std::string_view key);

}  // namespace pc::machine

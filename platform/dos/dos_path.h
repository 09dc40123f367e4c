// DOS names and paths: 8.3 names, device names, and a DOS path taken apart into its drive and
// the components below the drive's root, with "." and ".." applied. This is half of the
// security boundary: nothing it returns can name anything above a drive's root.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

enum class Device : uint8_t { kNone, kNul, kCon, kPrn, kAux, kCom, kLpt, kClock };

// A DOS file name (not a path): 1-8 characters, optionally a dot and 0-3 more, of the characters
// DOS allows in names. With `wildcards`, '*' and '?' are allowed too.
bool IsValidDosName(std::string_view name, bool wildcards = false);
// Upper-cases the ASCII letters of a name; other bytes stay.
std::string UpperDosName(std::string_view name);
// A valid name as DOS keeps it: upper case, without the dot of an empty extension.
std::string CanonicalDosName(std::string_view name);
// The device a path component names (NUL, CON, PRN, AUX, COM1-4, LPT1-3, CLOCK$), with or
// without an extension or a trailing colon; kNone for an ordinary name.
Device DeviceOf(std::string_view component);

// Longest path text DOS takes (a 128-byte buffer with its NUL); the longest current directory
// (47h's 64-byte buffer with its NUL).
inline constexpr size_t kMaxPathText = 127;
inline constexpr size_t kMaxDirectoryText = 63;

struct DosPath {
  uint8_t drive = 0;  // 0 = A:
  std::vector<std::string> parts;  // upper-case names from the root down
  Device device = Device::kNone;  // set when the last component names a device
};

// Takes a DOS path apart, relative ones against the drive's current directory. Text after a NUL
// is ignored, as DOS reads ASCIIZ strings. Errors: kPathNotFound for a bad drive or directory
// part (also ".." above the root), kFileNotFound for a bad last name. With `wildcards` the last
// name may hold '*' and '?'. The drive need not exist; `parts` may be empty (the root).
uint16_t ParseDosPath(std::string_view text, DosPath& path, bool wildcards = false);

// "X:\DIR\NAME" of a parsed path.
std::string DosPathText(const DosPath& path);
// "DIR\NAME" below the root, as the state and the sidecar keep it.
std::string JoinParts(const std::vector<std::string>& parts, size_t count = SIZE_MAX);

}  // namespace pc::dos

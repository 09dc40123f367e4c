// A path taken apart into drive, directory, name and extension.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace meridune {

// SplitFileName's flags.
inline constexpr std::uint8_t PathHasWildcards = 0x01;
inline constexpr std::uint8_t PathHasExtension = 0x02;
inline constexpr std::uint8_t PathHasName = 0x04;
inline constexpr std::uint8_t PathHasDirectory = 0x08;
inline constexpr std::uint8_t PathHasDrive = 0x10;

// Each part is cut to the field it is kept in.
inline constexpr std::size_t PathDriveLimit = 2;
inline constexpr std::size_t PathDirectoryLimit = 65;
inline constexpr std::size_t PathNameLimit = 8;
inline constexpr std::size_t PathExtensionLimit = 4;

struct PathPartsRecord {
  std::string Drive;      // "X:"
  std::string Directory;  // through its last backslash: "\DOS\"
  std::string Name;       // "CONFIG"
  std::string Extension;  // with its dot: ".SYS"
};

// The parts of the last path split.
extern PathPartsRecord PathParts;

// Splits the path into PathParts and tells which parts it has, and whether it holds '*' or '?'.
std::uint8_t SplitFileName(std::string_view path);

// Runs of backslashes folded to one.
void CollapseBackslashes(std::string& path);

}  // namespace meridune

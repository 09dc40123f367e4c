// Drive and directory questions that the conditions and many commands share. Each leaves the
// current drive and directory as it found them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/common/path_parts.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

inline constexpr std::size_t CreatablePathLimit = 65;

// The current DOS drive, 1 = A.
void GetCurrentDriveNumber(std::uint8_t& number);
// Makes drive number (1 = A) current; count = the number of logical drives DOS reports.
void SelectDrive(std::uint8_t number, std::uint8_t& count);

// 1 when the path names an existing directory. Script error 160 when the current directory
// cannot be read.
int IsExistingDirectory(std::string_view path);
// 1 when the directory holds nothing but "." and ".."; script error 108 when it is no directory.
int IsDirectoryEmpty(std::string_view path);
// 1 when the path exists or its first missing directory can be made; that one is made and
// removed again at once.
int CanCreateDirectory(std::string_view path);
// 1 when a directory search, hidden and system files included, finds the file.
int CheckFileExists(std::string_view path);

}  // namespace meridune

// Making a drive and directory current and making a directory path: the directory services that
// many commands share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {


// Makes the path's drive (when it names one) current and changes to the path, always taken from
// the drive's root. Returns DOS's answer to the change (0 success). Script error 216 when the
// drive cannot be made current.
std::uint16_t ChangeDriveAndDirectory(std::string_view path);

// Creates every missing directory of the path. The path is used as given: a path that comes from
// the script is expanded by its caller, and one the user typed is never expanded. Script error 47
// for an empty path or one longer than 65 characters; a bare drive or root needs nothing.
void MakeDirectoryPath(std::string_view path);

// The path from its drive's root, "X:\..."; a path without a drive is on the current drive, and a
// relative one is joined to its drive's current directory.
std::string AbsolutePath(std::string_view path);
// "X:\" of the path's drive, or of the current drive when the path names none.
std::string DriveRootOf(std::string_view path);

// "X:" or "X:\" and nothing more.
bool IsBareDrive(std::string_view path);
bool IsBareRoot(std::string_view path);

}  // namespace meridune

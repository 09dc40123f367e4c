// Deleting the files of a directory by pattern, with its safety questions, and removing a
// directory with its files.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// A pattern that matches every name: each of its eleven name and extension places is a '?' once
// '*' has filled its field ("*.*", "????????.???", "*.?*" ...).
bool IsAllFilesPattern(std::string_view pattern);

// Deletes the files (hidden ones included, system files not) that match each pattern, expanded,
// in the directory. All files of a fixed drive's root are deleted only after the user confirms;
// "no" ends the run. A read-only file is deleted only after a yes while SetReadOnlyInquiry is on.
// Unless DeleteQuietly, each file deleted is listed in the top box.
void DeleteMatchingFiles(std::string_view directory, const std::vector<std::string>& patterns);

// Asks before it deletes the files of a directory that holds any, then removes the directory.
// The current drive keeps its current directory.
void DeleteDirectoryWithFiles(std::string_view path);

}  // namespace meridune

/*
 * Runs one table of DOS paths through both validators, the full-path check and the wider directory
 * check.
 */
#include "meridune/script/directory_names.h"

#include <gtest/gtest.h>

namespace meridune {
namespace {

TEST(DirectoryNames, FullPathsAndDirectoryNames) {
  // A full path needs a drive letter, a colon and a backslash; a directory may also be empty,
  // relative or rooted. Name parts are limited to eight characters and extensions to three, so
  // ABCDEFGHI with nine fails both.
  const struct {
    const char* path;
    bool fullPath, directory;
  } cases[] = {
      {"C:\\", true, true},
      {"c:\\", true, true},
      {"C:\\DOS\\CONFIG.SYS", true, true},
      {"C:\\A.B\\", true, true},
      {"", false, true},
      {"APP", false, true},
      {"\\APP\\SUB", false, true},
      {"XJ", false, true},
      {"D:", false, false},
      {"C:CONFIG.SYS", false, false},
      {"C:\\.X", false, false},
      {"C:\\ABCDEFGHI", false, false},
      {"C:\\A.B.C", false, false},
      {"C:\\NAME.ABCD", false, false},
      {"C:\\MY DIR", false, false},
      {"C:\\\\", false, false},
      {"1:\\APP", false, false},
      {"\\", false, false},
      {"APP\\*", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsValidPathName(c.path), c.fullPath);
    EXPECT_EQ(IsValidDirectoryName(c.path), c.directory);
  }
}

}  // namespace
}  // namespace meridune

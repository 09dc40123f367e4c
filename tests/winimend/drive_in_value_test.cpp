/*
 * Checks SetDriveInValue on single values: letters a-z go to upper case, and the character before
 * each ":\WINDOWS" becomes the given drive letter.
 */
#include "tools/winimend/ini_line.h"

#include <gtest/gtest.h>

namespace {

struct ValueCase {
  const char* value;
  const char* expected;
};

// A value that starts with ":\windows" has no character to replace, so it is only upper-cased.
TEST(SetDriveInValue, UpperCasesAndSetsEveryWindowsDrive) {
  const ValueCase cases[] = {
      {"c:\\windows\\system", "D:\\WINDOWS\\SYSTEM"},
      {"C:\\WINDOWS;e:\\windows\\system", "D:\\WINDOWS;D:\\WINDOWS\\SYSTEM"},
      {":\\windows at the start", ":\\WINDOWS AT THE START"},
      {"c:\\dos;c:\\win", "C:\\DOS;C:\\WIN"},
      {"x:\\windows:\\windows", "D:\\WINDOWD:\\WINDOWS"},  // the S before the second
      {"M/d/yy \xe4", "M/D/YY \xe4"},  // only a-z change case
      {"", ""},
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(winimend::SetDriveInValue(c.value, 'D'), c.expected) << c.value;
}

}  // namespace

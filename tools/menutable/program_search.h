// Finding a menu entry's program on the local fixed drives, and the file-date test.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace menutable {

// The last drive (3 = C:) of the unbroken run of local fixed drives from C: up to drive 19, as
// IOCTL 4408h (removable?) and 4409h (remote?) answer; 0 when C: is not one.
uint8_t LastLocalFixedDrive();

// A field's text up to the first blank, NUL or line feed, at most `length` characters.
std::string CopyFieldText(std::span<const uint8_t> field, size_t length);

// A find-first with read-only, hidden and directory (13h), so directories count.
bool FileExists(std::string_view path);

// Appends the file name (or "*.*" when it is empty) to the path, whose first character is the
// drive letter, and tries the letters from C: to the last local fixed drive; returns the first
// letter where FileExists succeeds (the path then holds it), or a blank.
char FindOnLocalDrives(std::string& path, std::string_view fileName, uint8_t lastDrive);

// Results of CompareFileDate.
enum FileDateResult : int {
  kFileNewer = 1,
  kFileSameDay = 2,
  kFileOlder = 3,
  kFileUnreadable = 4,
  kFileDateOutOfRange = 6,
  kReferenceOutOfRange = 7,
};

// A DOS date word as YYMMDD counted from 1900: 1989-09-01 gives 890901, 2000 on gives 1000000 up.
long DosDateValue(uint16_t dosDate);
// Compares a YYMMDD value with a reference written as decimal text; both must lie in
// 800000..990000.
int CompareDateValues(long value, std::string_view reference);
// The file's DOS date against the reference text.
int CompareFileDate(std::string_view path, std::string_view reference);

}  // namespace menutable

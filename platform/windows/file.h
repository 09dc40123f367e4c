// The KERNEL file functions (_lopen and its family) on the emulated PC's DOS drives.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace pc::windows {

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

enum OpenMode : int { OF_READ = 0, OF_WRITE = 1, OF_READWRITE = 2 };
enum SeekOrigin : int { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

// Opens an existing file; HFILE_ERROR when it is missing, denied or on an absent drive.
HFILE _lopen(std::string_view path, int mode);
// Creates or empties a file and opens it for reading and writing.
HFILE _lcreat(std::string_view path, int attribute);
// The number of bytes read (0 at the end of the file), or -1 on an error.
int _lread(HFILE file, std::span<uint8_t> buffer);
// The number of bytes written (fewer than asked when the disk is full), or -1 on an error.
int _lwrite(HFILE file, std::span<const uint8_t> data);
// The new position, or -1 on an error.
int32_t _llseek(HFILE file, int32_t offset, int origin);
// 0, or HFILE_ERROR for a handle that is not open.
HFILE _lclose(HFILE file);

}  // namespace pc::windows

// The menu table's record (ADDGL.DBF). Programs that write records without reading the header
// rely on these places; menugraft finds its fields by name, so a menu table's header must
// describe this layout.
#pragma once
#include <cstddef>

namespace menutable {

inline constexpr size_t kMenuRecordLength = 245;

inline constexpr size_t kMenuDeletedOffset = 0;  // blank; "*" marks a deleted record
inline constexpr size_t kMenuIdOffset = 1;  // group (2 characters), then 4 digits or blanks
inline constexpr size_t kMenuIdLength = 6;
inline constexpr size_t kMenuGroupLength = 2;  // MENUID's first characters: the menu group
inline constexpr size_t kMenuNameOffset = 7;  // caption, "&" before the hot-key letter
inline constexpr size_t kMenuNameLength = 30;
inline constexpr size_t kMenuMarkXOffset = 43;  // "X" in appended records
inline constexpr size_t kMenuStatusOffset = 44;  // "A" active, "D" disabled, blank: left alone
inline constexpr size_t kMenuDriveOffset = 45;  // blank when not found; "A": do not change
inline constexpr size_t kMenuPathOffset = 46;  // directory without drive, e.g. \UTIL
inline constexpr size_t kMenuPathLength = 50;
inline constexpr size_t kMenuStartupOffset = 96;  // the program's file name
inline constexpr size_t kMenuMarkNOffset = 199;  // "N" in appended records
inline constexpr size_t kMenuMarkYOffset = 214;  // "Y" in appended records
inline constexpr size_t kMenuMaskOffset = 215;  // "*.*" and a NUL in appended records
inline constexpr size_t kMenuMaskLength = 4;

}  // namespace menutable

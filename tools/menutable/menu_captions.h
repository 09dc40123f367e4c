// The suite's known programs: the caption of each one's menu entry, the x2systgl.dbf field that
// holds its directory, and its 50-byte slot in the x2intrfc.dat image.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace menutable {

inline constexpr size_t kMenuCaptionRows = 15;
inline constexpr size_t kCaptionLength = 30;
inline constexpr size_t kCaptionKeyLength = 12;

struct MenuCaption {
  std::string_view caption;  // 30 characters, blank-padded, exactly as in MENUNAME
  std::string_view key;  // field name of x2systgl.dbf
};

// Installation data (data/menu_captions.txt); an empty caption ends the table.
extern const std::array<MenuCaption, kMenuCaptionRows> MenuCaptionTable;

inline constexpr size_t kInterfaceImageSize = 1615;
inline constexpr size_t kInterfaceSlotLength = 50;
// The image's slot of each caption row.
inline constexpr std::array<size_t, kMenuCaptionRows> kInterfaceSlotOffsets = {
    201, 565, 101, 865, 1415, 915, 815, 151, 515, 965, 1465, 1515, 1065, 1315, 1565};

// The row whose caption equals the 30 characters given (case-sensitive), with its key; -1 and an
// empty key when no row matches.
int LookupMenuDirectoryKey(std::string_view caption, std::string& key);

}  // namespace menutable

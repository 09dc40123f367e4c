/*
 * Holds the drive table, each letter absent until it is filled in.
 */
#include "meridune/system/drive_map.h"

namespace meridune {

std::array<DriveMapEntry, 26> DriveMap;

}  // namespace meridune

/*
 * Defines the shared name table; each length is written out, so it must be changed together with
 * its name.
 */
#include "meridune/common/colour_names.h"

namespace meridune {

const std::array<ColourName, 16> ColourNameTable = {{
    {"BLACK", 5}, {"BLUE", 4}, {"GREEN", 5}, {"CYAN", 4},
    {"RED", 3}, {"MAGENTA", 7}, {"BROWN", 5}, {"LIGHTGRAY", 9},
    {"DARKGRAY", 8}, {"LIGHTBLUE", 9}, {"LIGHTGREEN", 10}, {"LIGHTCYAN", 9},
    {"LIGHTRED", 8}, {"LIGHTMAGENTA", 12}, {"YELLOW", 6}, {"WHITE", 5},
}};

}  // namespace meridune

/*
 * Holds the one shared record of the running script position.
 */
#include "meridune/script/script_level.h"

namespace meridune {

ScriptPositionRecord ScriptPosition;

}  // namespace meridune

/*
 * Defines the single shared settings record and the command-line slots.
 */
#include "meridune/script/run_settings.h"

namespace meridune {

RunSettingsRecord RunSettings;
std::array<std::string, 10> CommandLineSlots;

}  // namespace meridune

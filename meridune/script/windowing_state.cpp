/*
 * Holds the windowing flag and the screen's function pointers; the pointers start null, so each
 * must be set before the first call through it.
 */
#include "meridune/script/windowing_state.h"

namespace meridune {

bool WindowingUp = false;
std::uint16_t (*GetKeyOf)(std::uint16_t flushFirst) = nullptr;
void (*ShowMessageAndWaitOf)(const std::vector<std::string>& lines) = nullptr;
void (*ShowAttentionBoxAndWaitOf)(const std::vector<std::string>& lines) = nullptr;
void (*ShowAttentionMessageOf)(std::string_view text) = nullptr;
bool (*AskYesNoInAttentionOf)(const std::vector<std::string>& lines) = nullptr;
void (*ShowScriptErrorBoxOf)(const std::vector<std::string>& lines) = nullptr;

}  // namespace meridune

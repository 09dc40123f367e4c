#include "meridune/script/language_module.h"

namespace meridune {

void LoadLanguageModule(pc::dos::Handle, std::uint32_t) {}

}  // namespace meridune

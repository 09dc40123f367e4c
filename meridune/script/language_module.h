// The language module: the engine's messages, packed, in the container or a .LRM file.
#pragma once
#include <cstdint>

#include "platform/dos/dos.h"

namespace meridune {

// Loads the module that starts at offset in the open file; a damaged module ends the run.
void LoadLanguageModule(pc::dos::Handle file, std::uint32_t offset);

}  // namespace meridune

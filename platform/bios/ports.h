// The few I/O ports the programs touch: the speaker's (42h, 43h, 61h), the CGA mode register
// (3D8h: bit 5 blink), the monochrome status port (3BAh: bit 7 follows the retrace on a
// Hercules card, bits 4-6 name the model; [hardware] mono_retrace = false and hercules_id = "50"
// override the adapter's answer) and the CMOS ports (70h, 71h; equipment.h). Other ports read FFh
// and ignore writes.
#pragma once
#include <cstdint>

namespace pc::bios {

uint8_t ReadPort(uint16_t port);
void WritePort(uint16_t port, uint8_t value);

}  // namespace pc::bios

/*
 * Answers two probes for resident network software from the machine's settings.
 */
#include "platform/dos/network_shells.h"

#include "platform/bios/setting_values.h"
#include "platform/machine/settings.h"

namespace pc::dos {

uint8_t NetwareShellVersion() {
  return pc::bios::SettingFlag("hardware", "netware", false) ? 0x00 : 0xEA;
}

std::string InterruptHandlerBytes(uint8_t vector, uint16_t offset, uint16_t count) {
  std::string code = "\xCF";  // IRET
  if (vector == 0xFF) {
    if (auto raw = pc::machine::Setting("hardware", "int_ff_handler")) {
      code = *raw;
    } else if (pc::bios::SettingFlag("hardware", "digicard", false)) {
      // Two bytes of jump and eight zeros put the name at offset 10.
      code = std::string("\xEB\x0E", 2) + std::string(8, '\0') + "D-Net";  // a jump over the name
    }
  }
  std::string out;
  // A 32-bit index keeps an offset near FFFFh from wrapping back to the start.
  for (uint32_t i = offset; i < uint32_t{offset} + count; ++i) out += i < code.size() ? code[i] : '\0';
  return out;
}

}  // namespace pc::dos

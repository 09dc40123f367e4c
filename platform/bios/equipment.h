// What the BIOS tells about the machine's build: the equipment word (INT 11h), base memory
// (INT 12h), extended memory (INT 15h 88h), the system configuration table (INT 15h C0h) and the
// CMOS registers behind ports 70h/71h.
//
// Machine-file keys ([hardware]):
//   equipment_word = "4427"      raw INT 11h answer (hex); default built from the floppy drives:
//                                bit 0 when there is one, bits 6-7 their count less one, and the
//                                video bits of the adapter
//   floppy_drives = N            the floppy count the default word reports (default: A: and B:
//                                floppies of the machine)
//   base_memory = 640            INT 12h, KB
//   extended_memory = 3072       INT 15h 88h, KB (default 0)
//   cmos_extended_memory = N     CMOS registers 17h/18h, KB (default extended_memory)
//   micro_channel = true | false feature byte 1 bit 1 of the configuration table (default false)
//   feature_byte_1 = "02"        raw feature byte 1 (hex)
//   system_configuration = true | false  whether INT 15h C0h is supported (default true)
#pragma once
#include <cstdint>

namespace pc::bios {

uint16_t EquipmentWord();        // INT 11h
uint16_t BaseMemoryKb();         // INT 12h
uint16_t ExtendedMemoryKb();     // INT 15h 88h

// INT 15h C0h: carry and AH as they come back, and the table's feature byte 1 (offset 5).
struct SystemConfiguration {
  bool carry = true;
  uint8_t ah = 0x86;
  uint8_t featureByte1 = 0;
};
SystemConfiguration GetSystemConfiguration();

// Ports 70h (register select) and 71h (data), reached through ReadPort/WritePort (ports.h).
void CmosPortWrite(uint16_t port, uint8_t value);
uint8_t CmosPortRead(uint16_t port);

}  // namespace pc::bios

// Resident network software as a program can recognise it: the NetWare shell's INT 21h EA00h
// (get shell version) and the DIGICARD driver's signature in its INT FFh handler.
//
// Machine-file keys ([hardware]):
//   netware = true | false   the shell answers EA00h with AH = 0 (otherwise AH comes back EAh)
//   digicard = true | false  the INT FFh handler carries "D-Net" 10 bytes past its entry point
//   int_ff_handler = "..."   raw override: the bytes at the INT FFh handler's entry point
#pragma once
#include <cstdint>
#include <string>

namespace pc::dos {

// AH after INT 21h AX=EA00h.
uint8_t NetwareShellVersion();
// `count` bytes at the handler of interrupt `vector` (INT 21h 35h), starting `offset` bytes past
// its entry point. Vectors without a handler of their own point at an IRET and zeros.
std::string InterruptHandlerBytes(uint8_t vector, uint16_t offset, uint16_t count);

}  // namespace pc::dos

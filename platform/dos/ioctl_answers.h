// Raw overrides of the drive IOCTL answers (4408h, 4409h, 440Eh), so that a machine can give the
// answers of drivers and DOS versions the drive kinds do not cover.
//
// Machine-file keys ([ioctl]), per drive letter and function:
//   E_4409 = "ax=0300 dx=6000"   registers after the call (hex); "carry" sets the carry flag
//   E_4409 = "phantom"            what some DOS versions answer for a letter with no drive behind
//                                 it: AX=0300h, DX=6000h, carry clear
//   B_4408 = "carry ax=0001"      a failing call (error 1)
//   A_440E = "ax=0002"            the owner of A:'s unit is B:
// A key of an absent drive makes that letter answer too.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/dos/dos.h"

namespace pc::dos {

// The machine's raw answer to `function` for drive index 0-25 (0 = A:), if it gives one.
std::optional<Registers> RawIoctlAnswer(uint8_t driveIndex, uint16_t function);

}  // namespace pc::dos

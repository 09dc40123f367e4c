// CRC-16/ARC (reflected polynomial 0xA001, start value 0, no final XOR): the check of library
// members and of the language module's text.
#pragma once
#include <cstdint>
#include <span>

namespace meridune {

// The CRC of the bytes continued from crc (0 for a fresh start).
uint16_t UpdateCrc16(uint16_t crc, std::span<const uint8_t> bytes);

}  // namespace meridune

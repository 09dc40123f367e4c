// The sixteen colour names that scripts write, in the order of the PC's colour numbers.
#pragma once
#include <array>
#include <cstdint>

namespace meridune {

struct ColourName {
  const char* Name;
  std::uint8_t Length;
};
extern const std::array<ColourName, 16> ColourNameTable;

}  // namespace meridune

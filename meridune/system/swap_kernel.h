// The swap kernel: starts a program for ExecWithSwapOut, with the engine resident or, when asked,
// with the engine's memory lent to the child while it runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "meridune/system/program_execution.h"

namespace meridune {

// SwapMethod bits.
inline constexpr std::uint8_t kSwapOut = 0x01;         // swap at all
inline constexpr std::uint8_t kSwapEmsFirst = 0x02;    // expanded memory before the swap file
inline constexpr std::uint8_t kSwapUniqueFile = 0x04;  // DOS makes the file's name (DOS 3 on)

// swapName: the swap file's full name, or with kSwapUniqueFile the directory DOS makes it in.
ProgramResult SwapKernel(std::uint8_t method, const std::string& swapName, const std::string& program,
                         const std::string& tail, const std::vector<std::string>* environment);

}  // namespace meridune

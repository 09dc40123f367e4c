// The swap-out kernel: starts a program with the engine's memory lent to it. The engine's block
// beyond its first 78 paragraphs (the PSP and the kernel's resident part) and every block its PSP
// owns above it go to expanded memory or to a hidden swap file while the child runs, and come
// back to the same addresses, with the same contents, afterwards.
//
// On the emulated PC the kernel works on the modelled conventional memory, EMS driver and files.
// What only real-mode code could do (running from inside the PSP, the stack switch, the INT 0
// redirect) is represented by its effects: the kernel's fields are written into the PSP's kept
// area and the area is put back afterwards; the memory given away is really freed, so the child
// finds it free, and really taken back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// SwapMethod bits.
inline constexpr std::uint8_t SwapOutBit = 0x01;         // without it the engine stays resident
inline constexpr std::uint8_t SwapEmsFirstBit = 0x02;    // try expanded memory before the file
inline constexpr std::uint8_t SwapUniqueNameBit = 0x04;  // DOS makes the swap file's name

inline constexpr std::uint16_t SwapFileFailedResult = 256;
inline constexpr std::uint16_t ExecRefusedResult = 768;  // plus DOS's error
inline constexpr std::uint16_t KernelPlacementResult = 1280;
inline constexpr std::uint16_t KeptParagraphs = 78;
inline constexpr std::size_t MaxChildTail = 126;  // what DOS hands a child
inline constexpr int KernelAbortExitCode = 255;

// Starting the child (4B00h): 0, or DOS's error. Tests put a stand-in child here.
using ChildStart = std::uint16_t (*)(std::string_view path, std::string_view tail,
                                     const std::vector<std::string>* environment);
extern ChildStart StartChildOf;

// The decision of a program start: 00h (the engine stays resident) when threshold is below DOS's
// largest free block, else 07h with the directory in which DOS makes the swap file, or under DOS 2
// 03h with a free name of the series $$AAAAAA.AAA, $$AAAAAA.AAB ... in it. directory ends in '\'
// or is empty (the current directory); one too long to take a swap file name is replaced by the
// current directory. False when every name of the series is taken.
bool ChooseSwapMethod(std::uint16_t threshold, std::string_view directory, std::uint8_t& method,
                      std::string& swapFile);

// swapFile: the full name of the swap file, or with SwapUniqueNameBit the directory (ending in '\'
// or empty) in which DOS makes one. environment: the child's block, nullptr for a copy of the
// engine's. Returns the child's return code (termination type << 8 | exit code), 256 when the swap
// file could not be made or written, 768 + DOS's error when DOS did not start the program, 1280
// when the kernel has no room. Memory that cannot be taken back ends the run at once (255).
std::uint16_t SwapKernel(std::uint8_t method, std::string_view swapFile, std::string_view programPath,
                         std::string_view tail, const std::vector<std::string>* environment);

}  // namespace meridune

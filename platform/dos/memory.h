// Conventional DOS memory as a model: 640 KB of bytes holding a real memory control block chain
// ('M' blocks, a last 'Z' block; owner PSP and size in paragraphs), with the running program's
// environment block, its own block (PSP first) and the blocks it owns, and the services 48h, 49h
// and 4Ah over it. Nothing runs in it: it answers what the programs ask about memory, and lets a
// test check that memory comes back as it was (compare ConventionalMemory() before and after).
//
// Machine-file keys ([dos]):
//   free_paragraphs = N     the largest free block (default 34000, about 531 KB)
//   program_paragraphs = N  the running program's own block (default 4096)
//   memory_layout = "..."   the blocks after the program's block, in order: "N" a block of N
//                           paragraphs owned by the program, "free N" a free gap, "other N" a block
//                           of another program, "free *" where the largest free block goes
//                           (default: after them all, as the last block)
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pc::dos {

inline constexpr uint16_t kMemoryTop = 0xA000;  // segment of the end of conventional memory
inline constexpr uint16_t kDosOwner = 0x0008;   // owner word of DOS's own blocks
inline constexpr uint16_t kArenaTrashed = 7;    // DOS errors of the memory services
inline constexpr uint16_t kInvalidBlock = 9;

struct MemoryBlock {
  uint16_t mcb = 0;  // segment of the control block; the block itself starts one paragraph on
  char type = 'M';   // 'M', or 'Z' for the last
  uint16_t owner = 0;  // PSP segment; 0 when free
  uint16_t size = 0;   // paragraphs, control block not counted
};

// Builds the arena from the machine, the program's environment block in it. The first use of
// memory does this by itself.
void ResetMemory();

uint16_t AllocateMemory(uint16_t paragraphs, uint16_t& segment, uint16_t& largest);  // 48h
uint16_t FreeMemory(uint16_t segment);                                              // 49h
uint16_t ResizeMemory(uint16_t segment, uint16_t paragraphs, uint16_t& largest);    // 4Ah
uint16_t LargestFreeBlock();  // what 48h with BX=FFFFh answers

uint16_t ProgramPsp();  // the running program's PSP (its block's first paragraph)
uint16_t ProgramEnvironmentSegment();
// The chain from the first control block; empty when the chain is damaged.
std::vector<MemoryBlock> MemoryChain();
bool ReadMemoryBlock(uint16_t mcb, MemoryBlock& block);
// The blocks above the program's own block that its PSP owns, lowest first.
std::vector<MemoryBlock> OwnedBlocks(uint16_t psp);

std::span<uint8_t> ConventionalMemory();  // kMemoryTop * 16 bytes from address 0
std::span<uint8_t> Paragraphs(uint16_t segment, uint32_t count);  // clipped at the top

}  // namespace pc::dos

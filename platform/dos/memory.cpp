/*
 * Models DOS memory as one array of bytes that holds the control blocks themselves, so the
 * services walk those bytes and keep no separate list. The first access through Memory() runs
 * ResetMemory, which sizes the blocks and stacks them to end at the top of memory. Later calls
 * read headers with ReadMemoryBlock, step on by size plus one and store changes with WriteBlock.
 * Freeing only clears an owner; neighbouring free blocks are joined when an allocation or a
 * growing resize reaches them.
 */
#include "platform/dos/memory.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/dos/list_text.h"
#include "platform/machine/settings.h"

namespace pc::dos {
namespace {

constexpr uint16_t kLowestArena = 0x0070;  // below lie the vectors, the BIOS and DOS data
constexpr uint16_t kDefaultFree = 34000;
constexpr uint16_t kDefaultProgram = 4096;

struct MemoryState {
  bool ready = false;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t{kMemoryTop} * 16);
  uint16_t firstMcb = 0;
  uint16_t psp = 0;
  uint16_t environment = 0;
};

MemoryState& RawMemory() {
  static MemoryState state;
  return state;
}

MemoryState& Memory() {
  if (!RawMemory().ready) ResetMemory();
  return RawMemory();
}

size_t Address(uint16_t segment) { return size_t{segment} * 16; }

uint16_t Get16(size_t at) {
  auto& b = Memory().bytes;
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
void Put16(size_t at, uint16_t value) {
  auto& b = Memory().bytes;
  b[at] = static_cast<uint8_t>(value & 0xFF);
  b[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Type goes in byte 0, owner in bytes 1-2 and size in bytes 3-4, low byte first; the rest of the
// header paragraph is left alone.
void WriteBlock(const MemoryBlock& block) {
  size_t at = Address(block.mcb);
  Memory().bytes[at] = static_cast<uint8_t>(block.type);
  Put16(at + 1, block.owner);
  Put16(at + 3, block.size);
}

uint32_t NumberSetting(std::string_view key, uint32_t fallback) {
  auto text = machine::Setting("dos", key);
  if (!text) return fallback;
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (ec != std::errc() || end != text->data() + text->size()) return fallback;
  return value;
}

struct LayoutItem {
  uint16_t owner;  // 0 free, 1 the program, 2 another program
  uint32_t size;
  bool largestFree;
};

std::vector<LayoutItem> ParseLayout(std::string_view text, uint32_t freeSize) {
  std::vector<LayoutItem> items;
  bool placed = false;
  for (const std::string& listed : SplitList(text, ',')) {
    std::string_view item = listed;
    LayoutItem entry{1, 0, false};
    if (item.starts_with("free")) {
      entry.owner = 0;
      item.remove_prefix(4);
    } else if (item.starts_with("other")) {
      entry.owner = 2;
      item.remove_prefix(5);
    }
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    if (entry.owner == 0 && item == "*") {
      entry.size = freeSize;
      entry.largestFree = true;
      placed = true;
    } else {
      // Text without a leading number leaves the size at 0, and the item is then dropped.
      std::from_chars(item.data(), item.data() + item.size(), entry.size);
    }
    if (entry.size > 0) items.push_back(entry);
  }
  if (!placed) items.push_back({0, freeSize, true});
  return items;
}

// Gives a free block its exact size, splitting off the rest as a free block behind it.
void SplitBlock(MemoryBlock& block, uint16_t paragraphs) {
  // With 100 paragraphs and 30 wanted, the rest gets 69, since one goes to its control block. It
  // inherits the type, so a final 'Z' moves on to it. An exact fit returns without writing
  // anything.
  if (block.size <= paragraphs) return;
  MemoryBlock rest{static_cast<uint16_t>(block.mcb + 1 + paragraphs), block.type, 0,
                   static_cast<uint16_t>(block.size - paragraphs - 1)};
  block.type = 'M';
  block.size = paragraphs;
  WriteBlock(rest);
  WriteBlock(block);
}

// Joins free blocks that follow a block (DOS does this as it walks the chain).
void MergeFollowingFree(MemoryBlock& block) {
  while (block.type == 'M') {
    MemoryBlock next;
    if (!ReadMemoryBlock(static_cast<uint16_t>(block.mcb + 1 + block.size), next)) return;
    if (next.owner != 0) return;
    // The absorbed control block becomes usable space: 10 and 20 join to 31. Taking over the type
    // ends the loop once the 'Z' block is absorbed.
    block.size = static_cast<uint16_t>(block.size + 1 + next.size);
    block.type = next.type;
    WriteBlock(block);
  }
}

bool FindBlockOf(uint16_t segment, MemoryBlock& found) {
  for (const MemoryBlock& b : MemoryChain()) {
    if (b.mcb + 1 == segment) {
      found = b;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ReadMemoryBlock(uint16_t mcb, MemoryBlock& block) {
  if (mcb >= kMemoryTop) return false;
  size_t at = Address(mcb);
  char type = static_cast<char>(Memory().bytes[at]);
  if (type != 'M' && type != 'Z') return false;
  block = {mcb, type, Get16(at + 1), Get16(at + 3)};
  // 32-bit arithmetic keeps a damaged size from wrapping round and passing the check.
  return uint32_t{mcb} + 1 + block.size <= kMemoryTop;
}

std::vector<MemoryBlock> MemoryChain() {
  std::vector<MemoryBlock> chain;
  uint16_t mcb = Memory().firstMcb;
  for (;;) {
    MemoryBlock block;
    // A damaged link gives an empty chain, not the part read so far. Each step moves up at least
    // one paragraph and cannot pass kMemoryTop, so the walk ends.
    if (!ReadMemoryBlock(mcb, block)) return {};
    chain.push_back(block);
    if (block.type == 'Z') return chain;
    mcb = static_cast<uint16_t>(mcb + 1 + block.size);
  }
}

void ResetMemory() {
  MemoryState& m = RawMemory();
  // Set before the first WriteBlock or Put16, which come back through Memory() and would otherwise
  // start another reset without end.
  m.ready = true;
  std::fill(m.bytes.begin(), m.bytes.end(), uint8_t{0});
  std::string envBlock;
  for (const std::string& s : ProgramEnvironment()) {
    envBlock += s;
    envBlock += '\0';
  }
  envBlock += '\0';
  envBlock += "\x01";  // a count word and the program's name follow the strings from DOS 3 on
  envBlock += '\0';
  uint32_t envSize = static_cast<uint32_t>((envBlock.size() + 15) / 16);
  uint32_t program = NumberSetting("program_paragraphs", kDefaultProgram);
  uint32_t freeSize = NumberSetting("free_paragraphs", kDefaultFree);
  auto layoutText = machine::Setting("dos", "memory_layout");
  std::vector<LayoutItem> layout = ParseLayout(layoutText.value_or(""), freeSize);

  // Stack the chain under the top of memory. What does not fit shrinks the largest free block
  // first, then the blocks at the end of the layout, which may go altogether.
  const uint32_t room = kMemoryTop - kLowestArena;
  // The 3 paragraphs kept back are the control blocks of the environment, the program and at least
  // one block after them.
  program = std::min<uint32_t>({program, 0xFFFF, room - 3 - envSize});
  uint32_t total = 2 + envSize + program;
  for (const LayoutItem& item : layout) total += 1 + item.size;
  for (LayoutItem& item : layout) {
    if (!item.largestFree || total <= room) continue;
    // With 10 paragraphs of environment, 4096 of program and 40000 free, the total is 44109
    // against a room of 40848, so 3261 are cut and 36739 stay free.
    uint32_t cut = std::min(item.size, total - room);
    item.size -= cut;
    total -= cut;
  }
  uint32_t available = room - (2 + envSize + program);
  std::vector<LayoutItem> placed;
  for (LayoutItem item : layout) {
    if (available < 1) break;
    item.size = std::min<uint32_t>({item.size, available - 1, 0xFFFF});
    placed.push_back(item);
    available -= 1 + item.size;
  }
  layout = std::move(placed);
  uint16_t mcb = static_cast<uint16_t>(kLowestArena + available);
  m.firstMcb = mcb;
  uint16_t envMcb = mcb;
  uint16_t programMcb = static_cast<uint16_t>(envMcb + 1 + envSize);
  m.environment = static_cast<uint16_t>(envMcb + 1);
  m.psp = static_cast<uint16_t>(programMcb + 1);
  // The environment belongs to the program's PSP though it lies below it; OwnedBlocks relies on
  // that position to leave it out.
  WriteBlock({envMcb, 'M', m.psp, static_cast<uint16_t>(envSize)});
  std::copy(envBlock.begin(), envBlock.end(), m.bytes.begin() + Address(m.environment));
  WriteBlock({programMcb, 'M', m.psp, static_cast<uint16_t>(program)});
  size_t psp = Address(m.psp);
  m.bytes[psp] = 0xCD;  // INT 20h, as every PSP begins
  m.bytes[psp + 1] = 0x20;
  Put16(psp + 2, kMemoryTop);  // first segment beyond the program's memory, as DOS puts it
  Put16(psp + 0x2C, m.environment);
  uint32_t next = programMcb + 1 + program;
  for (size_t i = 0; i < layout.size(); ++i) {
    const LayoutItem& item = layout[i];
    // A block of another program is its own, as a resident program's is.
    uint16_t owner = item.owner == 1   ? m.psp
                     : item.owner == 2 ? static_cast<uint16_t>(next + 1)
                                       : 0;
    bool last = i + 1 == layout.size();
    WriteBlock({static_cast<uint16_t>(next), last ? 'Z' : 'M', owner,
                static_cast<uint16_t>(item.size)});
    next += 1 + item.size;
  }
}

uint16_t AllocateMemory(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
  largest = 0;
  segment = 0;
  if (MemoryChain().empty()) return kArenaTrashed;
  uint16_t mcb = Memory().firstMcb;
  for (;;) {
    MemoryBlock block;
    if (!ReadMemoryBlock(mcb, block)) return kArenaTrashed;
    if (block.owner == 0) {
      MergeFollowingFree(block);
      // First fit: the lowest run of free blocks that is large enough is taken. Joins made on the
      // way stay even when the request fails.
      if (block.size >= paragraphs) {
        SplitBlock(block, paragraphs);
        block.owner = Memory().psp;
        WriteBlock(block);
        segment = static_cast<uint16_t>(block.mcb + 1);
        largest = paragraphs;
        return kOk;
      }
      largest = std::max(largest, block.size);
    }
    if (block.type == 'Z') return kNotEnoughMemory;
    mcb = static_cast<uint16_t>(mcb + 1 + block.size);
  }
}

// Takes the segment of the block's data, one above its control block. A damaged chain comes back
// as kInvalidBlock, because the search then sees no blocks.
uint16_t FreeMemory(uint16_t segment) {
  MemoryBlock block;
  if (!FindBlockOf(segment, block)) return kInvalidBlock;
  block.owner = 0;
  WriteBlock(block);
  return kOk;
}

// Grows only into free blocks directly behind and never moves the block, so its segment stays
// valid. On failure for lack of space, largest is the size it could have reached.
uint16_t ResizeMemory(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  largest = 0;
  MemoryBlock block;
  if (!FindBlockOf(segment, block)) return MemoryChain().empty() ? kArenaTrashed : kInvalidBlock;
  uint16_t owner = block.owner;
  if (paragraphs > block.size) {
    MemoryBlock grown = block;
    grown.owner = 0;  // lets the merge treat the block like the free space behind it
    MergeFollowingFree(grown);
    grown.owner = owner;
    if (grown.size < paragraphs) {
      largest = grown.size;
      // Leave the chain as it was, apart from joined free blocks behind it.
      MemoryBlock rest{static_cast<uint16_t>(block.mcb + 1 + block.size), grown.type, 0,
                       static_cast<uint16_t>(grown.size - block.size - 1)};
      // The merge has already written the joined, ownerless header, so both headers are rebuilt. A
      // block of 10 with free blocks of 5 and 6 behind reaches 23; refused 30, it goes back to 10
      // with one free block of 12. With nothing joined there is no rest to write.
      if (grown.size > block.size) {
        WriteBlock(rest);
        block.type = 'M';
      }
      WriteBlock(block);
      return kNotEnoughMemory;
    }
    block = grown;
  }
  SplitBlock(block, paragraphs);
  block.owner = owner;
  // After growing to an exact fit the stored header still says free, since the merge wrote it so;
  // this write restores the owner.
  WriteBlock(block);
  largest = paragraphs;
  return kOk;
}

uint16_t LargestFreeBlock() {
  uint16_t largest = 0;
  std::vector<MemoryBlock> chain = MemoryChain();
  for (size_t i = 0; i < chain.size(); ++i) {
    if (chain[i].owner != 0) continue;
    // Counts a run as AllocateMemory would join it, but without changing the chain: free blocks of
    // 5 and 6 give 12.
    uint32_t run = chain[i].size;
    while (i + 1 < chain.size() && chain[i + 1].owner == 0) run += 1 + chain[++i].size;
    largest = static_cast<uint16_t>(std::max<uint32_t>(largest, std::min<uint32_t>(run, 0xFFFF)));
  }
  return largest;
}

uint16_t ProgramPsp() { return Memory().psp; }
uint16_t ProgramEnvironmentSegment() { return Memory().environment; }

std::vector<MemoryBlock> OwnedBlocks(uint16_t psp) {
  std::vector<MemoryBlock> owned;
  bool above = false;
  for (const MemoryBlock& b : MemoryChain()) {
    if (above && b.owner == psp) owned.push_back(b);
    if (b.mcb + 1 == psp) above = true;
  }
  return owned;
}

std::span<uint8_t> ConventionalMemory() { return Memory().bytes; }

std::span<uint8_t> Paragraphs(uint16_t segment, uint32_t count) {
  // A segment at or past the top gives an empty span, and 2 paragraphs from 9FFFh give 16 bytes.
  // The span views the memory itself, so writes through it can change the chain too.
  size_t start = std::min(Address(segment), Memory().bytes.size());
  size_t size = std::min(size_t{count} * 16, Memory().bytes.size() - start);
  return std::span<uint8_t>(Memory().bytes).subspan(start, size);
}

}  // namespace pc::dos

/*
 * Checks the chain of DOS memory blocks: how it is laid out from the machine's settings, and how
 * allocating, freeing and resizing split and rejoin blocks. A test overrides settings through
 * Machine, calls ResetMemory to build the chain from them, then compares Chain's text or the
 * reported sizes. Sizes are in paragraphs and each block costs one more for its header, hence the
 * -1 terms. Machine, settings and memory are shared state, so the fixture resets the machine
 * around each test.
 */
#include "platform/dos/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/machine/machine.h"
#include "platform/machine/settings.h"

namespace {

using pc::dos::MemoryBlock;

class MemoryTest : public ::testing::Test {
 protected:
  // The machine first: bringing it up fills the settings again.
  void SetUp() override { pc::machine::ResetMachine(); }
  void TearDown() override { pc::machine::ResetMachine(); }
  // Call before ResetMemory, which lays the chain out anew. A null layout leaves memory_layout as
  // it stands; it does not clear it.
  static void Machine(const char* freeParagraphs, const char* program, const char* layout) {
    pc::machine::OverrideSetting("dos", "free_paragraphs", freeParagraphs);
    pc::machine::OverrideSetting("dos", "program_paragraphs", program);
    if (layout) pc::machine::OverrideSetting("dos", "memory_layout", layout);
  }
  // The chain as text: "type owner size" with owner P (program), - (free), O (other).
  static std::string Chain() {
    std::string out;
    uint16_t psp = pc::dos::ProgramPsp();
    for (const MemoryBlock& b : pc::dos::MemoryChain()) {
      if (!out.empty()) out += ' ';
      out += b.type;
      out += b.owner == psp ? 'P' : b.owner == 0 ? '-' : 'O';
      out += std::to_string(b.size);
    }
    return out;
  }
};

TEST_F(MemoryTest, LayoutsFromTheMachine) {
  struct Case {
    const char* layout;
    const char* chain;  // after the environment block (MP1) and the program's block
    // Leaves out the environment and the program's own block, though both carry its PSP as owner:
    // "MP100 MP200" counts 1.
    size_t owned;
  } cases[] = {
      {nullptr, "MP100 Z-3000", 0},
      {"200", "MP100 MP200 Z-3000", 1},
      {"200, free 50, 300", "MP100 MP200 M-50 MP300 Z-3000", 2},
      {"free *, 64", "MP100 M-3000 ZP64", 1},
      {"other 80", "MP100 MO80 Z-3000", 0},
  };
  for (const Case& c : cases) {
    pc::machine::ResetMachine();
    Machine("3000", "100", c.layout);
    pc::dos::ResetMemory();
    std::string chain = Chain();
    // Cutting at the first space drops the environment block from the comparison.
    EXPECT_EQ(chain.substr(chain.find(' ') + 1), c.chain) << (c.layout ? c.layout : "none");
    EXPECT_EQ(pc::dos::OwnedBlocks(pc::dos::ProgramPsp()).size(), c.owned);
    EXPECT_EQ(pc::dos::LargestFreeBlock(), 3000);
    // The header takes the paragraph at mcb and size paragraphs follow it, so this sum is the
    // first paragraph past the last block.
    EXPECT_EQ(pc::dos::MemoryChain().back().mcb + 1 + pc::dos::MemoryChain().back().size,
              pc::dos::kMemoryTop);
  }
}

TEST_F(MemoryTest, EnvironmentBlockAndPsp) {
  Machine("3000", "100", nullptr);
  pc::dos::ResetProgramEnvironment();
  pc::dos::ResetMemory();
  auto psp = pc::dos::Paragraphs(pc::dos::ProgramPsp(), 16);
  EXPECT_EQ(psp[0], 0xCD);
  // The PSP holds the environment's segment at offset 2Ch, low byte first.
  uint16_t env = static_cast<uint16_t>(psp[0x2C] | psp[0x2D] << 8);
  EXPECT_EQ(env, pc::dos::ProgramEnvironmentSegment());
  // Four paragraphs are 64 bytes, enough for the 35 compared below: 22 + 1 for COMSPEC and 11 + 1
  // for PATH, each with its NUL.
  auto block = pc::dos::Paragraphs(env, 4);
  std::string text(block.begin(), block.end());
  // The default machine's environment.
  EXPECT_EQ(text.substr(0, 35), std::string("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0", 35));
}

TEST_F(MemoryTest, WhatDoesNotFitIsCutAndTheChainStaysWhole) {
  struct Case {
    const char* freeParagraphs;
    const char* program;
    const char* layout;
  } cases[] = {
      {"65000", "4096", "20000"},
      {"65000", "65535", "other 60000, 60000, free 9000"},
      {"10", "900000", nullptr},
  };
  for (const Case& c : cases) {
    // Needed for the last case: its null layout sets nothing, so the layout of the case before
    // would otherwise still apply.
    pc::machine::ResetMachine();
    Machine(c.freeParagraphs, c.program, c.layout);
    pc::dos::ResetMemory();
    std::vector<MemoryBlock> chain = pc::dos::MemoryChain();
    ASSERT_FALSE(chain.empty()) << c.program;
    EXPECT_EQ(chain.back().type, 'Z');
    EXPECT_EQ(chain.back().mcb + 1 + chain.back().size, pc::dos::kMemoryTop);
    EXPECT_LT(pc::dos::LargestFreeBlock(), 65000);
  }
}

TEST_F(MemoryTest, AllocateFreeAndResizeKeepTheChainWhole) {
  Machine("1000", "100", nullptr);
  pc::dos::ResetMemory();
  uint16_t a = 0, b = 0, largest = 0;
  // No block can be this large, so the call fails and reports the largest one on offer.
  EXPECT_EQ(pc::dos::AllocateMemory(0xFFFF, a, largest), pc::dos::kNotEnoughMemory);
  EXPECT_EQ(largest, 1000);
  ASSERT_EQ(pc::dos::AllocateMemory(300, a, largest), pc::dos::kOk);
  ASSERT_EQ(pc::dos::AllocateMemory(200, b, largest), pc::dos::kOk);
  // Each allocation splits the free block and spends a paragraph on a new header: 1000 - 300 - 1 =
  // 699, then 699 - 200 - 1 = 498.
  EXPECT_EQ(pc::dos::LargestFreeBlock(), 1000 - 300 - 200 - 2);
  EXPECT_EQ(pc::dos::OwnedBlocks(pc::dos::ProgramPsp()).size(), 2u);
  // Growing a block with a used one behind it fails and says how far it could go.
  EXPECT_EQ(pc::dos::ResizeMemory(a, 400, largest), pc::dos::kNotEnoughMemory);
  EXPECT_EQ(largest, 300);
  EXPECT_EQ(pc::dos::FreeMemory(b), pc::dos::kOk);
  // The freed 200 and the 498 behind it count as one run, header included: 200 + 1 + 498 = 699.
  EXPECT_EQ(pc::dos::LargestFreeBlock(), 1000 - 300 - 1);
  // Now the free space behind it joins it.
  EXPECT_EQ(pc::dos::ResizeMemory(a, 900, largest), pc::dos::kOk);
  EXPECT_EQ(pc::dos::LargestFreeBlock(), 1000 - 900 - 1);
  EXPECT_EQ(pc::dos::ResizeMemory(a, 100, largest), pc::dos::kOk);
  EXPECT_EQ(pc::dos::LargestFreeBlock(), 1000 - 100 - 1);
  EXPECT_EQ(pc::dos::FreeMemory(a), pc::dos::kOk);
  // Three free blocks now lie in a row, and the run is measured across them: 100 + 1 + 799 + 1 +
  // 99 = 1000.
  EXPECT_EQ(pc::dos::LargestFreeBlock(), 1000);
  EXPECT_EQ(pc::dos::FreeMemory(a + 1), pc::dos::kInvalidBlock);
  // Free neighbours stay apart until an allocation walks over them, as in DOS.
  EXPECT_EQ(Chain().substr(Chain().find(' ') + 1), "MP100 M-100 M-799 Z-99");
}

TEST_F(MemoryTest, ShrinkingTheProgramFreesItsTail) {
  Machine("1000", "500", nullptr);
  pc::dos::ResetMemory();
  uint16_t largest = 0;
  ASSERT_EQ(pc::dos::ResizeMemory(pc::dos::ProgramPsp(), 78, largest), pc::dos::kOk);
  // The cut leaves a tail of 500 - 78 - 1 = 421, which counts together with the old free block and
  // its header: 421 + 1 + 1000 = 1422.
  EXPECT_EQ(pc::dos::LargestFreeBlock(), 500 - 78 - 1 + 1 + 1000);
  ASSERT_EQ(pc::dos::ResizeMemory(pc::dos::ProgramPsp(), 500, largest), pc::dos::kOk);
  EXPECT_EQ(pc::dos::LargestFreeBlock(), 1000 - 1 + 1);
}

TEST_F(MemoryTest, ADamagedChainIsReported) {
  Machine("1000", "100", nullptr);
  pc::dos::ResetMemory();
  // Taken before the damage, because afterwards the chain reads as empty.
  uint16_t first = pc::dos::MemoryChain().front().mcb;
  // A header's first byte is its type, and 'X' is neither 'M' (more follow) nor 'Z' (last).
  pc::dos::Paragraphs(first, 1)[0] = 'X';
  uint16_t segment = 0, largest = 0;
  EXPECT_TRUE(pc::dos::MemoryChain().empty());
  EXPECT_EQ(pc::dos::AllocateMemory(10, segment, largest), pc::dos::kArenaTrashed);
}

}  // namespace

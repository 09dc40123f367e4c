// The swap-out kernel over the emulated memory, EMS driver and files: which medium it takes, that
// memory, its control blocks and the PSP come back as they were, and every way it can fail.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "meridune/system/swap_kernel.h"
#include "platform/dos/critical.h"
#include "platform/dos/exec.h"
#include "platform/dos/expanded_memory.h"
#include "platform/dos/memory.h"
#include "tests/support/script_fixture.h"
#include "tests/support/machine_fixture.h"

namespace meridune {
namespace {

using pc::dos::MemoryBlock;

// What the stand-in child saw while it ran.
struct ChildView {
  bool ran = false;
  // In paragraphs, measured before the child allocates anything itself.
  std::uint16_t largestFree = 0;
  bool swapFileSeen = false;
  std::uint8_t swapFileAttributes = 0;
  bool engineHandler = false;
  // A copy of the first KeptParagraphs from the PSP on, the part of the engine that is not lent.
  // The tests read the kernel's working values from it by offset.
  std::vector<std::uint8_t> kept;
};
ChildView Child;
std::uint16_t ChildError = 0;
std::function<void()> ChildAction;

// A child that uses every free paragraph, so memory lent to it is really overwritten.
std::uint16_t StandInChild(std::string_view, std::string_view, const std::vector<std::string>*) {
  Child.ran = true;
  Child.largestFree = pc::dos::LargestFreeBlock();
  pc::dos::FindData found;
  // The mask takes in read-only, hidden and system files; without it the hidden swap file would
  // not be found.
  Child.swapFileSeen = pc::dos::FindFirst("C:\\SWAP\\*.*", 0x07, found) == 0;
  Child.swapFileAttributes = found.attributes;
  Child.engineHandler = pc::dos::HasCriticalErrorHandler();
  std::span<std::uint8_t> kept = pc::dos::Paragraphs(pc::dos::ProgramPsp(), KeptParagraphs);
  Child.kept.assign(kept.begin(), kept.end());
  for (const MemoryBlock& block : pc::dos::MemoryChain()) {
    // Owner 0 marks a free block. Blocks in use must stay as they are, since the snapshots compare
    // their bytes.
    if (block.owner != 0) continue;
    // A block's memory begins one paragraph after its control block.
    std::span<std::uint8_t> bytes = pc::dos::Paragraphs(static_cast<std::uint16_t>(block.mcb + 1), block.size);
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xCC});
  }
  // Runs after the overwriting, so what a test allocates or deletes here comes on top of memory
  // already spoiled.
  if (ChildAction) ChildAction();
  return ChildError;
}

// Reads a word with its low byte first, as the PC stores it.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

class SwapKernelTest : public MachineFile {
 protected:
  void SetUp() override {
    MachineFile::SetUp();
    realChild_ = StartChildOf;
    StartChildOf = StandInChild;
    Child = {};
    ChildError = 0;
    ChildAction = nullptr;
  }
  void TearDown() override {
    StartChildOf = realChild_;
    ChildAction = nullptr;
    // A test may leave a sink that writes into one of its own local strings, so it is removed here
    // as well.
    pc::dos::SetConsoleSink({});
    MachineFile::TearDown();
  }

  // A machine with C:\SWAP, the engine's block of 3000 paragraphs and the blocks of layout after
  // it; its blocks are filled with a pattern.
  void Start(const std::string& layout, const std::string& hardware = "", const std::string& driveC = "") {
    std::filesystem::remove_all(folder + "/c/SWAP");  // an aborted run leaves its swap file
    std::filesystem::create_directories(folder + "/c/SWAP");
    // driveC is pasted in just before the next section heading, so a text passed there must end
    // with a line break.
    Load("[dos]\nprogram_paragraphs = 3000\nfree_paragraphs = 20000\nmemory_layout = \"" + layout +
         "\"\n[hardware]\n" + hardware + "\n[drive.C]\nroot = \"c\"\n" + driveC + "[programs]\n\"STUB.EXE\" = \"" +
         BRIM_BIN_DIR + "/dosstub\"\n[program_memory]\n\"STUB.EXE\" = 21000\n");
    std::ofstream(folder + "/c/STUB.EXE") << "";
    const std::uint16_t psp = pc::dos::ProgramPsp();
    for (const MemoryBlock& block : pc::dos::MemoryChain()) {
      if (block.owner != psp) continue;
      std::span<std::uint8_t> bytes = pc::dos::Paragraphs(static_cast<std::uint16_t>(block.mcb + 1), block.size);
      // Adding the control block's segment shifts the pattern from block to block, so bytes put
      // back into the wrong block can show up.
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + block.mcb);
    }
    // Gives the kernel a handler to take away and put back. It is set after Load, on the machine
    // the test will use.
    pc::dos::SetCriticalErrorHandler([](const pc::dos::CriticalError&) { return pc::dos::CriticalAnswer::kRetry; });
  }

  // The chain and the bytes of every block in use, control blocks included.
  static std::string Snapshot() {
    std::string out;
    for (const MemoryBlock& block : pc::dos::MemoryChain()) {
      out += block.type + std::to_string(block.owner) + ":" + std::to_string(block.size) + " ";
      // A free block counts only by its type, owner and size. The child may write to its bytes, so
      // comparing them would report a difference that is no error.
      if (block.owner == 0) continue;
      // One paragraph more than the block's size, starting at the control block itself.
      std::span<std::uint8_t> bytes = pc::dos::Paragraphs(block.mcb, block.size + 1u);
      out.append(bytes.begin(), bytes.end());
    }
    return out;
  }

  static bool SwapDirectoryEmpty() {
    pc::dos::FindData found;
    return pc::dos::FindFirst("C:\\SWAP\\*.*", 0x07, found) != 0;
  }

  ChildStart realChild_ = nullptr;
};

TEST_F(SwapKernelTest, MediumAndRoundTripOverLayouts) {
  struct Case {
    const char* layout;
    const char* hardware;
    // Bit 0 allows a swap file, bit 1 allows EMS, which is tried first, and bit 2 says that
    // swapFile is a directory and not a full name. With 0 nothing is swapped.
    std::uint8_t method;
    const char* swapFile;
    const char* medium;  // "ems", "file" or "none"
  } cases[] = {
      {"", "ems = true", 0x03, "C:\\SWAP\\SWAP.TMP", "ems"},
      {"200", "ems = true", 0x03, "C:\\SWAP\\SWAP.TMP", "ems"},
      {"200, free 50, 300", "ems = true", 0x03, "C:\\SWAP\\SWAP.TMP", "ems"},
      {"200, free 50, 300", "", 0x03, "C:\\SWAP\\SWAP.TMP", "file"},
      {"other 80, 200", "", 0x01, "C:\\SWAP\\SWAP.TMP", "file"},
      {"free *, 64", "ems = true", 0x03, "C:\\SWAP\\SWAP.TMP", "ems"},
      {"free *, 64", "", 0x05, "C:\\SWAP\\", "file"},
      // EMS that cannot take the image: the file instead, and no handle kept.
      {"200", "ems = true\nems_version = \"2.0\"", 0x03, "C:\\SWAP\\SWAP.TMP", "file"},
      {"200", "ems = true\nems_free_pages = 1", 0x03, "C:\\SWAP\\SWAP.TMP", "file"},
      {"200", "ems = true\nems_status = 132", 0x03, "C:\\SWAP\\SWAP.TMP", "file"},
      {"200", "ems = true\nems_fail = \"map:3\"", 0x03, "C:\\SWAP\\SWAP.TMP", "file"},
      {"200", "ems = true", 0x01, "C:\\SWAP\\SWAP.TMP", "file"},  // EMS not asked for
      {"200, free 50, 300", "ems = true", 0x00, "", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " / " + c.hardware + " / method " + std::to_string(c.method));
    Child = {};
    Start(c.layout, c.hardware);
    const std::uint16_t freeBefore = pc::dos::LargestFreeBlock();
    const std::string before = Snapshot();
    EXPECT_EQ(SwapKernel(c.method, c.swapFile, "C:\\STUB.EXE", "exit 3", nullptr), pc::dos::GetReturnCode());
    ASSERT_TRUE(Child.ran);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(SwapDirectoryEmpty());
    EXPECT_EQ(pc::dos::EmsOpenHandles(), 0u);
    EXPECT_TRUE(pc::dos::HasCriticalErrorHandler());
    const std::string medium = c.medium;
    EXPECT_EQ(Child.swapFileSeen, medium == "file");
    if (medium == "file") EXPECT_EQ(Child.swapFileAttributes & pc::dos::kAttrHidden, pc::dos::kAttrHidden);
    EXPECT_EQ(Word(Child.kept, 0x5E), 3000);
    // A page is 16 KB or 1024 paragraphs: 2922 - 2 * 1024 leaves 874, and 874 * 16 = 13984 bytes
    // for the next word.
    EXPECT_EQ(Word(Child.kept, 0x60), 2);      // (3000 - 78) paragraphs: two whole pages
    EXPECT_EQ(Word(Child.kept, 0x62), 13984);  // and 874 paragraphs
    EXPECT_EQ(Child.kept[0x82], c.method);
    // The command tail as DOS wants it: a length that does not count the closing carriage return,
    // then the text.
    EXPECT_EQ(Child.kept[0x3BF], 6);
    EXPECT_EQ(std::string(Child.kept.begin() + 0x3C0, Child.kept.begin() + 0x3C7), "exit 3\r");
    if (medium == "none") {
      // This word shows the medium: 1 when nothing was swapped, 0 for a file and another value for
      // EMS.
      EXPECT_EQ(Word(Child.kept, 0x5C), 1);
      EXPECT_EQ(Child.largestFree, freeBefore);
      EXPECT_TRUE(Child.engineHandler);
    } else {
      EXPECT_EQ(Word(Child.kept, 0x5C), medium == "ems" ? 0xE000 : 0);
      EXPECT_GT(Child.largestFree, freeBefore);
      EXPECT_FALSE(Child.engineHandler);  // the engine's handler lies in lent memory
    }
  }
}

TEST_F(SwapKernelTest, FailuresBeforeTheChildLeaveEverythingAsItWas) {
  struct Case {
    std::uint8_t method;
    std::string swapFile;
    std::string tail;
    // The swapped part of the engine's block alone is 2922 * 16 = 46752 bytes, so a disk that is
    // full after 10000 cuts the write short. In the third case 69 characters of directory leave no
    // room for a 12-character name.
    const char* driveC;
    std::uint16_t result;
  } cases[] = {
      {0x01, "C:\\NOPE\\SWAP.TMP", "", "", SwapFileFailedResult},
      {0x01, "C:\\SWAP\\SWAP.TMP", "", "full_after = 10000\n", SwapFileFailedResult},  // short write
      {0x05, "C:\\SWAP\\" + std::string(60, 'D') + "\\", "", "", SwapFileFailedResult},  // no room for the name
      {0x01, "C:\\SWAP\\" + std::string(80, 'N'), "", "", SwapFileFailedResult},
      {0x03, "C:\\SWAP\\SWAP.TMP", std::string(127, 'x'), "", ExecRefusedResult + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swapFile + " " + c.driveC);
    Child = {};
    Start("200", "", c.driveC);
    const std::string before = Snapshot();
    EXPECT_EQ(SwapKernel(c.method, c.swapFile, "C:\\STUB.EXE", c.tail, nullptr), c.result);
    // Each of these failures must be noticed before the program is started.
    EXPECT_FALSE(Child.ran);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(SwapDirectoryEmpty());
  }
  // 126 characters is what DOS takes.
  Start("200");
  // A length byte, 126 characters and the carriage return fill the 128 bytes of a command tail, so
  // the 127 in the table are one too many.
  EXPECT_EQ(SwapKernel(0x01, "C:\\SWAP\\SWAP.TMP", "C:\\STUB.EXE", std::string(126, 'x'), nullptr),
            pc::dos::GetReturnCode());
}

TEST_F(SwapKernelTest, ProgramThatDosRefusesGetsTheMemoryBack) {
  Start("200, free 50, 300", "ems = true");
  const std::string before = Snapshot();
  ChildError = 2;
  EXPECT_EQ(SwapKernel(0x03, "C:\\SWAP\\SWAP.TMP", "C:\\NONE.EXE", "", nullptr), ExecRefusedResult + 2);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(pc::dos::EmsOpenHandles(), 0u);
}

TEST_F(SwapKernelTest, OwnedBlockComesBackOverMemoryTheChildCutIntoPieces) {
  // Behind another program's block the child leaves three free blocks where the owned block was.
  Start("other 80, 200");
  const std::string before = Snapshot();
  ChildAction = [] {
    std::uint16_t front = 0, first = 0, second = 0, largest = 0;
    // The engine's block shrinks to 78 paragraphs and frees 2922. One goes to the new control
    // block, so a request for 2921 fills the gap exactly and the next two must go behind the other
    // program's block.
    ASSERT_EQ(pc::dos::AllocateMemory(3000 - KeptParagraphs - 1, front, largest), 0);
    ASSERT_EQ(pc::dos::AllocateMemory(60, first, largest), 0);
    ASSERT_EQ(pc::dos::AllocateMemory(60, second, largest), 0);
    EXPECT_GT(first, front);
    // DOS does not join neighbouring blocks when they are freed. The first two pieces hold only 60
    // + 1 + 60 = 121 paragraphs, so the block of 200 has to be put together from several.
    for (std::uint16_t segment : {first, second, front}) ASSERT_EQ(pc::dos::FreeMemory(segment), 0);
  };
  EXPECT_EQ(SwapKernel(0x01, "C:\\SWAP\\SWAP.TMP", "C:\\STUB.EXE", "", nullptr), pc::dos::GetReturnCode());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SwapKernelTest, MemoryThatCannotComeBackEndsTheRunWith255) {
  struct Case {
    const char* what;
    const char* hardware;
    std::function<void()> child;
  } cases[] = {
      // A child that stays resident just above the kept area: the block cannot grow back.
      {"resident child, EMS", "ems = true", [] {
         std::uint16_t segment = 0, largest = 0;
         ASSERT_EQ(pc::dos::AllocateMemory(100, segment, largest), 0);
         // The kept area is followed by the new control block, which takes one paragraph; the
         // memory itself starts after that.
         EXPECT_EQ(segment, pc::dos::ProgramPsp() + KeptParagraphs + 1);
       }},
      {"resident child, file", "", [] {
         std::uint16_t segment = 0, largest = 0;
         ASSERT_EQ(pc::dos::AllocateMemory(100, segment, largest), 0);
       }},
      // A child that removes the swap file.
      {"swap file removed", "", [] {
         // The kernel was given only a directory, so the child has to search for the name of the
         // swap file.
         pc::dos::FindData found;
         ASSERT_EQ(pc::dos::FindFirst("C:\\SWAP\\*.*", 0x07, found), 0);
         ASSERT_EQ(pc::dos::SetAttributes("C:\\SWAP\\" + found.name, 0), 0);
         ASSERT_EQ(pc::dos::DeleteFile("C:\\SWAP\\" + found.name), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Child = {};
    Start("200", c.hardware);
    std::string console;
    pc::dos::SetConsoleSink([&](std::string_view bytes) { console.append(bytes); });
    ChildAction = c.child;
    // Stays -1 if the kernel returns normally, which then fails the check against
    // KernelAbortExitCode.
    int exitCode = -1;
    bool aborted = false;
    try {
      // Method 7 allows both media: the case with EMS uses it, the two others fall back to a file
      // in the directory.
      SwapKernel(0x07, "C:\\SWAP\\", "C:\\STUB.EXE", "", nullptr);
    } catch (const pc::ProgramEnd& end) {
      exitCode = end.exitCode;
      aborted = end.abortedByDos;
    }
    EXPECT_TRUE(Child.ran);
    EXPECT_EQ(exitCode, KernelAbortExitCode);
    EXPECT_TRUE(aborted);  // no exit clean-up: the engine's memory is not there to run it
    EXPECT_NE(console.find("could not be taken back"), std::string::npos);
    EXPECT_EQ(pc::dos::EmsOpenHandles(), 0u);
    // The sink holds a reference to console, which ends with this pass of the loop.
    pc::dos::SetConsoleSink({});
  }
}

TEST_F(SwapKernelTest, SwappingLendsTheChildTheMemoryItNeeds) {
  // The stub declares 21000 paragraphs; 20000 are free while the engine stays resident.
  StartChildOf = realChild_;
  Start("200");
  // 8 is the DOS error for too little memory: the stub wants 21000 paragraphs and finds 20000.
  EXPECT_EQ(SwapKernel(0x00, "", "C:\\STUB.EXE", "exit 7", nullptr), ExecRefusedResult + 8);
  const std::string before = Snapshot();
  // Swapping adds 2922 paragraphs of the engine's block and its block of 200, which is enough for
  // the stub. This time the result is the exit code of a real run.
  EXPECT_EQ(SwapKernel(0x01, "C:\\SWAP\\SWAP.TMP", "C:\\STUB.EXE", "exit 7", nullptr), 7);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(SwapDirectoryEmpty());
}

TEST_F(SwapKernelTest, SwapDecision) {
  struct Case {
    const char* version;
    // In paragraphs. Swapping is chosen when no more than this is free: with 20000 free, 19999
    // leaves the engine resident and 20000 swaps it out.
    std::uint16_t threshold;
    std::string directory;
    std::uint8_t method;
    // A directory of 3 + 61 + 1 = 65 characters makes 77 with the name and is taken; one more
    // makes 78 and is dropped. DOS 2 gets a complete name instead of a directory, and so method 3
    // without bit 2.
    std::string swapFile;
  } cases[] = {
      {"5.00", 0, "C:\\SWAP\\", 0x00, ""},
      {"5.00", 19999, "C:\\SWAP\\", 0x00, ""},  // 20000 paragraphs are free
      {"5.00", 20000, "C:\\SWAP\\", 0x07, "C:\\SWAP\\"},
      {"3.30", 0xFFFF, "", 0x07, ""},
      // The directory and a 12-character name within 78.
      {"5.00", 0xFFFF, "C:\\" + std::string(61, 'D') + "\\", 0x07, "C:\\" + std::string(61, 'D') + "\\"},
      {"5.00", 0xFFFF, "C:\\" + std::string(62, 'D') + "\\", 0x07, ""},
      {"2.11", 0xFFFF, "C:\\SWAP\\", 0x03, "C:\\SWAP\\$$AAAAAA.AAA"},
  };
  for (const Case& c : cases) {
    Load(std::string("[dos]\nversion = \"") + c.version + "\"\nfree_paragraphs = 20000\n[drive.C]\nroot = \"c\"\n");
    // Start values that no case expects, so a result that is not written shows up.
    std::uint8_t method = 0xFF;
    std::string swapFile = "x";
    // True also when the choice is not to swap; the method tells the two apart.
    EXPECT_TRUE(ChooseSwapMethod(c.threshold, c.directory, method, swapFile));
    EXPECT_EQ(method, c.method) << c.version << " " << c.threshold;
    EXPECT_EQ(swapFile, c.swapFile) << c.version << " " << c.threshold;
  }
}

// The DOS 2 series: the counting position moves left once it holds Z, and what is right of it
// stays Z.
std::vector<std::string> Dos2SeriesNames() {
  std::vector<std::string> names;
  const std::string positions = "AAAAAAAAA";  // six name characters and three of the extension
  for (int p = 8; p >= 0; --p) {
    // Only the last position starts at A. For the others A was already in use while the positions
    // to their right were counting, so they add 25 names each: 26 + 8 * 25 = 226.
    for (char letter = p == 8 ? 'A' : 'B'; letter <= 'Z'; ++letter) {
      std::string chars = positions;
      for (int i = p + 1; i < 9; ++i) chars[i] = 'Z';
      chars[p] = letter;
      names.push_back("$$" + chars.substr(0, 6) + "." + chars.substr(6));
    }
  }
  return names;
}

TEST_F(SwapKernelTest, Dos2SwapFileNamesRunOutAtTheirEnd) {
  std::filesystem::create_directories(folder + "/c/SWAP");
  Load("[dos]\nversion = \"2.11\"\n[drive.C]\nroot = \"c\"\n");
  const std::vector<std::string> names = Dos2SeriesNames();
  ASSERT_EQ(names.size(), 226u);
  EXPECT_EQ(names[25], "$$AAAAAA.AAZ");
  EXPECT_EQ(names[26], "$$AAAAAA.ABZ");
  EXPECT_EQ(names[76], "$$AAAAAB.ZZZ");
  // Creates the files from "from" up to but not including "to", so the two calls below meet
  // without overlap.
  auto create = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) std::ofstream(folder + "/c/SWAP/" + names[i]) << "";
  };
  std::uint8_t method = 0;
  std::string name;
  create(0, 100);
  ASSERT_TRUE(ChooseSwapMethod(0xFFFF, "C:\\SWAP\\", method, name));
  // With names 0 to 99 taken, the first free one in the series must be chosen.
  EXPECT_EQ(name, "C:\\SWAP\\" + names[100]);
  EXPECT_EQ(method, 0x03);
  create(100, names.size());
  // When the whole series is taken the call fails and clears the name, which still held the result
  // of the call before.
  EXPECT_FALSE(ChooseSwapMethod(0xFFFF, "C:\\SWAP\\", method, name));
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace meridune

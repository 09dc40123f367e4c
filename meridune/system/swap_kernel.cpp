#include "meridune/system/swap_kernel.h"

#include <algorithm>
#include <span>

#include "meridune/machine/directory_tests.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/dos/exec.h"
#include "platform/dos/expanded_memory.h"
#include "platform/dos/memory.h"
#include "platform/program.h"

namespace meridune {

ChildStart StartChildOf = [](std::string_view path, std::string_view tail,
                             const std::vector<std::string>* environment) {
  return pc::dos::ExecProgram(path, tail, environment);
};

namespace {

constexpr std::size_t kParagraph = 16;
constexpr std::size_t kPageBytes = pc::dos::kEmsPageSize;
constexpr std::uint32_t kPageParagraphs = kPageBytes / kParagraph;
// The kernel's fields in the kept area; 005Ch to its end is saved first and put back afterwards.
constexpr std::size_t kSavedFrom = 0x5C;
constexpr std::size_t kMediumWord = 0x5C;  // EMS frame segment, 0 for the file, 1 not swapped
constexpr std::size_t kBlockSizeWord = 0x5E;
constexpr std::size_t kPagesWord = 0x60;
constexpr std::size_t kRemainderWord = 0x62;
constexpr std::size_t kOwnTailWord = 0x80;
constexpr std::size_t kMethodByte = 0x82;
constexpr std::size_t kHandleWord = 0x83;
constexpr std::size_t kSwapNameField = 0x85;
constexpr std::size_t kSwapNameSize = 81;
constexpr std::size_t kFcbAreas = 0x34D;  // two of 16 bytes
constexpr std::size_t kFcbBytes = 32;
constexpr std::size_t kPathField = 0x36D;
constexpr std::size_t kPathSize = 82;
constexpr std::size_t kTailField = 0x3BF;
constexpr std::size_t kUniqueNameRoom = 13;  // the name 5Ah appends, with its NUL
constexpr std::size_t kSwapPathLimit = 78;   // a swap file's full name as a program start holds it
constexpr std::uint8_t kSwapFileAccess = 0x92;  // read and write, deny all, not inherited

// A stretch of memory that is lent away and taken back: the engine's block past the kept area,
// or an owned block from its control block on.
struct SwapRegion {
  std::uint16_t segment = 0;
  std::uint32_t paragraphs = 0;
  std::uint16_t ownedSize = 0;  // an owned block's size, put back by RecreateBlock; 0: the engine's own
};

enum class SwapMedium : std::uint8_t { None, Ems, File };

struct KernelState {
  std::uint16_t psp = 0;
  std::uint16_t blockSize = 0;
  std::vector<SwapRegion> regions;
  SwapMedium medium = SwapMedium::None;
  std::uint16_t emsFrame = 0;
  std::uint16_t handle = 0;  // EMS handle or the swap file's handle
  std::string swapName;
};

void PutWord(std::span<std::uint8_t> area, std::size_t at, std::uint16_t value) {
  area[at] = static_cast<std::uint8_t>(value & 0xFF);
  area[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutText(std::span<std::uint8_t> area, std::size_t at, std::size_t size, std::string_view text) {
  std::fill_n(area.begin() + static_cast<std::ptrdiff_t>(at), size, std::uint8_t{0});
  std::copy_n(text.begin(), std::min(text.size(), size - 1), area.begin() + static_cast<std::ptrdiff_t>(at));
}

void WriteControlBlock(const pc::dos::MemoryBlock& block) {
  std::span<std::uint8_t> mcb = pc::dos::Paragraphs(block.mcb, 1);
  mcb[0] = static_cast<std::uint8_t>(block.type);
  PutWord(mcb, 1, block.owner);
  PutWord(mcb, 3, block.size);
}

// Whole 16 KB pages of a region, then what remains; false as soon as one fails.
template <typename Each>
bool ForEachPiece(const SwapRegion& region, Each each) {
  std::span<std::uint8_t> bytes = pc::dos::Paragraphs(region.segment, region.paragraphs);
  for (std::size_t at = 0; at < bytes.size(); at += kPageBytes)
    if (!each(bytes.subspan(at, std::min(kPageBytes, bytes.size() - at)))) return false;
  return true;
}

std::uint32_t PagesFor(const std::vector<SwapRegion>& regions) {
  std::uint32_t pages = 0;
  for (const SwapRegion& region : regions) pages += (region.paragraphs + kPageParagraphs - 1) / kPageParagraphs;
  return pages;
}

bool SwapToEms(KernelState& k) {
  using namespace pc::dos;
  if (!EmsDriverPresent() || EmsGetStatus() != kEmsOk) return false;
  std::uint8_t version = 0;
  if (EmsGetVersion(version) != kEmsOk || version < 0x30) return false;
  std::uint16_t frame = 0;
  if (EmsGetPageFrame(frame) != kEmsOk) return false;
  std::uint32_t pages = PagesFor(k.regions);
  std::uint16_t handle = 0;
  if (pages > 0xFFFF || EmsAllocatePages(static_cast<std::uint16_t>(pages), handle) != kEmsOk) return false;
  std::uint16_t page = 0;
  for (const SwapRegion& region : k.regions) {
    bool copied = ForEachPiece(region, [&](std::span<std::uint8_t> piece) {
      if (EmsMapPage(0, page++, handle) != kEmsOk) return false;
      std::copy(piece.begin(), piece.end(), EmsFramePage(0).begin());
      return true;
    });
    if (!copied) {
      EmsReleasePages(handle);
      return false;
    }
  }
  k.medium = SwapMedium::Ems;
  k.emsFrame = frame;
  k.handle = handle;
  return true;
}

// A name that would not fit the kernel's field, a failed create or any short write: no swap. A
// partly written file is removed, so an incomplete image can never be read back.
bool SwapToFile(KernelState& k, std::uint8_t method, std::string_view swapFile) {
  using namespace pc::dos;
  std::string name(swapFile);
  Handle handle = 0;
  if (method & SwapUniqueNameBit) {
    if (name.size() + kUniqueNameRoom > kSwapNameSize || CreateUniqueFile(name, kAttrHidden, handle) != kOk)
      return false;
  } else if (name.size() >= kSwapNameSize || CreateFile(name, kAttrHidden, handle) != kOk) {
    return false;
  }
  bool written = true;
  for (const SwapRegion& region : k.regions) {
    written = written && ForEachPiece(region, [&](std::span<std::uint8_t> piece) {
      std::size_t done = 0;
      return WriteFile(handle, piece, done) == kOk && done == piece.size();
    });
  }
  const bool closed = CloseFile(handle) == kOk;
  if (!written || !closed) {
    DeleteFile(name);
    return false;
  }
  k.medium = SwapMedium::File;
  k.handle = handle;
  k.swapName = name;
  return true;
}

// Puts an owned block back at its old control block: the free block that holds that place is
// split in front, joined with the free blocks behind it while it is too small, and split behind
// when it is too large. False when the place is in use or the chain gives out.
bool RecreateBlock(std::uint16_t psp, std::uint16_t mcb, std::uint16_t size) {
  using pc::dos::MemoryBlock;
  MemoryBlock block;
  std::uint32_t at = psp - 1u;
  for (;;) {
    if (at >= pc::dos::kMemoryTop || !pc::dos::ReadMemoryBlock(static_cast<std::uint16_t>(at), block)) return false;
    if (mcb < at + block.size + 1) break;
    if (block.type != 'M') return false;
    at += block.size + 1u;
  }
  if (at > mcb || block.owner != 0) return false;
  if (at < mcb) {
    MemoryBlock back{mcb, block.type, 0, static_cast<std::uint16_t>(block.size - (mcb - at))};
    block.size = static_cast<std::uint16_t>(mcb - at - 1);
    block.type = 'M';
    WriteControlBlock(block);
    block = back;
  }
  while (block.size < size) {
    MemoryBlock next;
    if (block.type != 'M' || !pc::dos::ReadMemoryBlock(static_cast<std::uint16_t>(mcb + block.size + 1), next) ||
        next.owner != 0)
      return false;
    block.size = static_cast<std::uint16_t>(block.size + next.size + 1);
    block.type = next.type;
  }
  if (block.size > size) {
    WriteControlBlock({static_cast<std::uint16_t>(mcb + size + 1), block.type, 0,
                       static_cast<std::uint16_t>(block.size - size - 1)});
    block.type = 'M';
  }
  block.size = size;
  WriteControlBlock(block);
  return true;
}

bool ReadPieceBack(KernelState& k, pc::dos::Handle file, std::uint16_t& page, std::span<std::uint8_t> piece) {
  using namespace pc::dos;
  if (k.medium == SwapMedium::Ems) {
    if (EmsMapPage(0, page++, k.handle) != kEmsOk) return false;
    std::span<std::uint8_t> frame = EmsFramePage(0);
    std::copy_n(frame.begin(), piece.size(), piece.begin());
    return true;
  }
  std::size_t done = 0;
  return ReadFile(file, piece, done) == kOk && done == piece.size();
}

bool TakeMemoryBack(KernelState& k) {
  using namespace pc::dos;
  std::uint16_t largest = 0;
  if (ResizeMemory(k.psp, k.blockSize, largest) != kOk) return false;
  Handle file = 0;
  if (k.medium == SwapMedium::File && OpenFile(k.swapName, kSwapFileAccess, file) != kOk) return false;
  std::uint16_t page = 0;
  bool back = true;
  for (const SwapRegion& region : k.regions) {
    if (region.ownedSize != 0 && !RecreateBlock(k.psp, region.segment, region.ownedSize)) {
      back = false;
      break;
    }
    // The block's control block comes back with it, but keeps the type letter the chain has now.
    const std::uint8_t type = Paragraphs(region.segment, 1)[0];
    back = ForEachPiece(region, [&](std::span<std::uint8_t> piece) { return ReadPieceBack(k, file, page, piece); });
    if (region.ownedSize != 0) Paragraphs(region.segment, 1)[0] = type;
    if (!back) break;
  }
  if (file != 0) CloseFile(file);
  if (back && k.medium == SwapMedium::Ems) {
    EmsReleasePages(k.handle);
    k.handle = 0;
  }
  return back;
}

// The engine's memory is gone: nothing of it can run on. Ends at once, without the exit
// clean-up, and never with a code that could pass for success.
[[noreturn]] void KernelAbort(const KernelState& k) {
  if (k.medium == SwapMedium::Ems && k.handle != 0) pc::dos::EmsReleasePages(k.handle);
  pc::dos::ConsoleWrite("\r\nMemory lent to the program could not be taken back.\r\n");
  pc::AbortProgram(KernelAbortExitCode);
}

void WriteKernelFields(std::span<std::uint8_t> kept, const KernelState& k, std::uint8_t method,
                       std::string_view programPath, std::string_view tail) {
  const std::uint32_t swapped = k.blockSize - KeptParagraphs;
  PutWord(kept, kBlockSizeWord, k.blockSize);
  PutWord(kept, kPagesWord, static_cast<std::uint16_t>(swapped / kPageParagraphs));
  PutWord(kept, kRemainderWord, static_cast<std::uint16_t>(swapped % kPageParagraphs * kParagraph));
  kept[kMethodByte] = method;
  PutWord(kept, kMediumWord,
          k.medium == SwapMedium::Ems ? k.emsFrame : k.medium == SwapMedium::File ? 0 : 1);
  PutWord(kept, kHandleWord, k.handle);
  PutText(kept, kSwapNameField, kSwapNameSize, k.swapName);
  std::fill_n(kept.begin() + kFcbAreas, kFcbBytes, std::uint8_t{0});
  PutText(kept, kPathField, kPathSize, programPath);
  kept[kTailField] = static_cast<std::uint8_t>(tail.size());
  std::copy(tail.begin(), tail.end(), kept.begin() + kTailField + 1);
  kept[kTailField + 1 + tail.size()] = '\r';
  PutWord(kept, kOwnTailWord, 0x0D00);
}

// The next name of the DOS 2 series: once a position holds 'Z' the count moves one to the left
// (past the dot) and stays there. False at the series' end.
bool NextSeriesName(std::string& name, std::size_t& position, std::size_t first) {
  if (name[position] == 'Z') {
    if (position == first) return false;
    --position;
    if (name[position] == '.') --position;
  }
  ++name[position];
  return true;
}

}  // namespace

bool ChooseSwapMethod(std::uint16_t threshold, std::string_view directory, std::uint8_t& method,
                      std::string& swapFile) {
  method = 0x00;
  swapFile.clear();
  if (threshold < pc::dos::LargestFreeBlock()) return true;
  std::string place(directory);
  if (place.size() + kUniqueNameRoom > kSwapPathLimit) place.clear();
  if (pc::dos::GetDosVersion().major >= 3) {
    method = SwapOutBit | SwapEmsFirstBit | SwapUniqueNameBit;
    swapFile = place;
    return true;
  }
  method = SwapOutBit | SwapEmsFirstBit;
  std::string name = place + "$$AAAAAA.AAA";
  std::size_t position = name.size() - 1;
  while (CheckFileExists(name) == 1)
    if (!NextSeriesName(name, position, place.size() + 2)) return false;
  swapFile = name;
  return true;
}

std::uint16_t SwapKernel(std::uint8_t method, std::string_view swapFile, std::string_view programPath,
                         std::string_view tail, const std::vector<std::string>* environment) {
  using namespace pc::dos;
  // Checked before anything is given away: DOS hands a child no more than this.
  if (tail.size() > MaxChildTail) return ExecRefusedResult + kBadEnvironment;
  if (programPath.size() >= kPathSize) return ExecRefusedResult + kPathNotFound;
  KernelState k;
  k.psp = ProgramPsp();
  MemoryBlock own;
  // The resident part needs the kept area and the code that swaps must lie beyond it.
  if (!ReadMemoryBlock(static_cast<std::uint16_t>(k.psp - 1), own) || own.size <= KeptParagraphs)
    return KernelPlacementResult;
  k.blockSize = own.size;
  std::span<std::uint8_t> kept = Paragraphs(k.psp, KeptParagraphs);
  const std::vector<std::uint8_t> pspSaveArea(kept.begin() + kSavedFrom, kept.end());
  auto putPspBack = [&] { std::copy(pspSaveArea.begin(), pspSaveArea.end(), kept.begin() + kSavedFrom); };

  k.regions.push_back({static_cast<std::uint16_t>(k.psp + KeptParagraphs), std::uint32_t{own.size} - KeptParagraphs, 0});
  for (const MemoryBlock& block : OwnedBlocks(k.psp))
    k.regions.push_back({block.mcb, block.size + 1u, block.size});
  const bool swapping = (method & SwapOutBit) != 0;
  if (swapping && !((method & SwapEmsFirstBit) && SwapToEms(k)) && !SwapToFile(k, method, swapFile)) {
    putPspBack();
    return SwapFileFailedResult;
  }
  WriteKernelFields(kept, k, method, programPath, tail);

  // While the memory is lent, the engine's critical-error handler lies in it: the child and the
  // swap-in run with DOS's own, as the PSP saved it.
  const CriticalErrorHandler handler = GetCriticalErrorHandler();
  if (swapping) {
    std::uint16_t resident = KeptParagraphs;
    std::string block = environment != nullptr ? EnvironmentBlock(*environment) : std::string();
    resident = static_cast<std::uint16_t>(std::min<std::size_t>(resident + (block.size() + kParagraph - 1) / kParagraph, k.blockSize));
    SetCriticalErrorHandler({});
    std::uint16_t largest = 0;
    ResizeMemory(k.psp, resident, largest);
    for (std::size_t i = 1; i < k.regions.size(); ++i) FreeMemory(static_cast<std::uint16_t>(k.regions[i].segment + 1));
    std::span<std::uint8_t> copy = Paragraphs(static_cast<std::uint16_t>(k.psp + KeptParagraphs), resident - KeptParagraphs);
    std::copy_n(block.begin(), std::min(block.size(), copy.size()), copy.begin());
  }
  const std::uint16_t error = StartChildOf(programPath, tail, environment);
  const std::uint16_t result =
      error != kOk ? static_cast<std::uint16_t>(ExecRefusedResult + (error & 0xFF)) : GetReturnCode();
  if (swapping) {
    if (!TakeMemoryBack(k)) KernelAbort(k);
    SetCriticalErrorHandler(handler);
  }
  putPspBack();
  if (k.medium == SwapMedium::File) DeleteFile(k.swapName);
  return result;
}

}  // namespace meridune

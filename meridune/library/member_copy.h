// The copy of one library member into its target: 16 KB blocks read from the library, expanded
// by the member's method, written in whole 16 KB blocks, checked against the free space, counted
// into the CRC, shown on the bars; between blocks a key may interrupt.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "meridune/library/decoder_workspace.h"
#include "platform/dos/dos.h"

namespace meridune {

inline constexpr std::uint32_t CopyBlockSize = 16384;
// The output block's room past its size: the method-11 decoder copies a match (255 bytes at most)
// only into room that holds it whole, so decoding never stalls for room while the block is not
// yet full.
inline constexpr std::uint32_t DecodeRoomBeyondBlock = 512;

// How a member is stored: as it is, or packed with method 11 or 10.
enum class MemberMethod : std::uint8_t { kNone = 0, kStored = 2, kMethod10 = 10, kMethod11 = 11 };

struct CopyBuffersRecord {
  std::vector<std::uint8_t> Input;
  std::vector<std::uint8_t> Output;  // CopyBlockSize + DecodeRoomBeyondBlock
  std::unique_ptr<DecoderWorkspace> Workspace;
};
extern CopyBuffersRecord CopyBuffers;
void AllocateCopyBuffers();
void FreeCopyBuffers();

// What a member copy leaves behind for the executor.
struct MemberCopyRecord {
  std::uint16_t RunningCrc = 0;
  std::uint32_t BytesWritten = 0;
  std::uint8_t UserAborted = 0;
  bool WriteFailed = false;  // a write to the target was short or failed (message 156 was shown)
};
extern MemberCopyRecord MemberCopy;

// A write to the target was short or failed: message 156, the disk-full warning.
void WarnFailedWrite(char drive);

inline constexpr int CopyReadFailed = -1;
// 0 when the member was copied or the user stopped (UserAborted), CopyReadFailed when the library
// could not be read, the stream was damaged or a write to the target failed.
int CopyMember(pc::dos::Handle target, std::uint32_t storedSize, MemberMethod method, std::int32_t freeBytes,
               char drive);

// Between blocks: a waiting key interrupts (Ctrl-X offers to quit the installation, any other key
// to stop installing); 1 when the user chose to stop.
int CheckInterruptKey();
// Message 44 and the yes/no keys; 1 for yes.
int ConfirmQuit();

}  // namespace meridune

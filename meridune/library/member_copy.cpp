#include "meridune/library/member_copy.h"

#include <algorithm>
#include <cstring>

#include "meridune/library/copy_commands.h"
#include "meridune/library/copy_progress.h"
#include "meridune/common/crc16.h"
#include "meridune/library/volumes.h"
#include "meridune/script/checked_alloc.h"
#include "meridune/screen/gauges.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/screen/screen_cells.h"
#include "platform/bios/keyboard.h"

namespace meridune {

CopyBuffersRecord CopyBuffers;
MemberCopyRecord MemberCopy;

namespace {

constexpr std::uint32_t kFileBarThreshold = 10240;

bool Shows(std::uint8_t bit) { return (CopyDisplayOptions & bit) != 0; }

// One decoder step: consumes from the input, produces into `output` (outputCount bytes of room).
// Returns 1 when the stream is finished.
int Decode(MemberMethod method, const std::uint8_t* input, std::uint16_t& inputCount, std::uint8_t* output,
           std::uint16_t& outputCount, bool last) {
  if (method == MemberMethod::kMethod10)
    return DecodeMethod10(input, inputCount, output, outputCount, std::get<Method10Workspace>(*CopyBuffers.Workspace),
                          last ? 1 : 0);
  return DecodeMethod11(input, inputCount, output, outputCount, std::get<Method11Workspace>(*CopyBuffers.Workspace),
                        last ? 1 : 0);
}

// Writes a block; a short or failed write is the disk-full warning and ends the copy.
bool WriteProduced(pc::dos::Handle target, std::span<const std::uint8_t> bytes, char drive) {
  std::size_t done = 0;
  const std::uint16_t error = pc::dos::WriteFile(target, bytes, done);
  MemberCopy.BytesWritten += static_cast<std::uint32_t>(done);
  if (error == 0 && done == bytes.size()) return true;
  WarnFailedWrite(drive);
  return false;
}

// Decoded bytes gather in the output block and go out in whole blocks (the last as far as it is
// filled), however the decoder's steps fall, so that the target is written at aligned offsets.
// What passes a block waits at its start for the next one.
bool WriteWholeBlocks(pc::dos::Handle target, std::uint32_t& gathered, bool finished, char drive) {
  while (gathered >= CopyBlockSize || (finished && gathered > 0)) {
    const std::uint32_t block = std::min(gathered, CopyBlockSize);
    if (!WriteProduced(target, std::span(CopyBuffers.Output).first(block), drive)) return false;
    std::memmove(CopyBuffers.Output.data(), CopyBuffers.Output.data() + block, gathered - block);
    gathered -= block;
  }
  return true;
}

void DrawFileBar(std::uint32_t consumed, std::uint32_t storedSize) {
  if (storedSize <= kFileBarThreshold || Shows(kCopyQuietly)) return;
  if (Shows(kShowJustOne)) DrawThermometer(consumed, storedSize, 9, FileGaugeColumn());
  else if (!Shows(kNoThermometer)) DrawProgressBar(consumed, storedSize, 19, BarColumn() + 1);
}

}  // namespace

void AllocateCopyBuffers() {
  CopyBuffers.Input = CheckedAlloc(CopyBlockSize);
  CopyBuffers.Output = CheckedAlloc(CopyBlockSize + DecodeRoomBeyondBlock);
  CopyBuffers.Workspace = std::make_unique<DecoderWorkspace>();
}

void FreeCopyBuffers() {
  CopyBuffers.Input.clear();
  CopyBuffers.Output.clear();
  CopyBuffers.Workspace.reset();
}

void WarnFailedWrite(char drive) {
  MemberCopy.WriteFailed = true;
  AskContinueAfterWarning(MessageText(156, {std::string(1, drive)}), ScriptPosition.CurrentLine + 1);
}

int ConfirmQuit() {
  std::vector<std::string> lines = MessageTextLines(44);
  for (const std::string& line : MessageTextLines(126)) lines.push_back(line);
  OpenMessageBox(-1, -1, lines, Screen.AttentionAttr);
  const char yes = AsciiUpper(MessageText(2).c_str()[0]), no = AsciiUpper(MessageText(4).c_str()[0]);
  for (;;) {
    const std::uint16_t key = GetKey(0);
    if (key > 0xFF) continue;
    const char c = AsciiUpper(static_cast<char>(key));
    if (c == yes || c == no) {
      PopWindow();
      return c == yes ? 1 : 0;
    }
  }
}

int CheckInterruptKey() {
  if (!RunSettings.AllowExit || Shows(kNoInterruption) || !pc::bios::KeyAvailable()) return 0;
  const std::uint16_t key = GetKey(1);
  if (key == kKeyCtrlX) {
    // The executor clears the half-written target away as the run ends.
    if (ConfirmQuit()) ExitScript(false);
    return 0;
  }
  PopupInAttentionColours attention;
  if (!AskYesNo(-1, -1, "NONE", MessageTextLines(40))) return 0;
  MemberCopy.UserAborted = 1;
  return 1;
}

int CopyMember(pc::dos::Handle target, std::uint32_t storedSize, MemberMethod method, std::int32_t freeBytes,
               char drive) {
  MemberCopy.RunningCrc = 0;
  MemberCopy.BytesWritten = 0;
  MemberCopy.WriteFailed = false;
  if (storedSize == 0) return 0;
  if (method == MemberMethod::kMethod10) InitMethod10(CopyBuffers.Workspace->emplace<Method10Workspace>());
  if (method == MemberMethod::kMethod11) InitMethod11(CopyBuffers.Workspace->emplace<Method11Workspace>());
  std::int64_t free = freeBytes;
  std::uint32_t consumed = 0;
  std::uint32_t gathered = 0;  // decoded bytes waiting in the output block (see WriteWholeBlocks)
  for (;;) {
    if (CheckInterruptKey()) return 0;
    const std::uint32_t due = std::min(storedSize - consumed, CopyBlockSize);
    const std::int32_t got = ReadLibraryStream(std::span(CopyBuffers.Input).first(due));
    if (got <= 0) return CopyReadFailed;
    const std::uint32_t read = std::min<std::uint32_t>(static_cast<std::uint32_t>(got), due);
    consumed += read;
    const bool last = consumed >= storedSize;
    bool finished = false;
    std::uint32_t used = 0;
    // Until the block is used up; on the last block until the stream says it is finished, since a
    // decoder may still hold output when its input is all taken.
    while (!finished && (used < read || last)) {
      std::uint16_t inputCount = static_cast<std::uint16_t>(read - used);
      std::span<const std::uint8_t> produced;
      if (method == MemberMethod::kStored) {
        // Stored bytes are their own output, in the blocks they were read in.
        produced = std::span(CopyBuffers.Input).subspan(used, inputCount);
        finished = last;
      } else {
        std::uint16_t outputCount = static_cast<std::uint16_t>(CopyBuffers.Output.size() - gathered);
        finished = Decode(method, CopyBuffers.Input.data() + used, inputCount, CopyBuffers.Output.data() + gathered,
                          outputCount, last) == 1;
        // A decoder that neither takes input nor gives output would be called for ever.
        if (!finished && inputCount == 0 && outputCount == 0) return CopyReadFailed;
        produced = std::span(CopyBuffers.Output).subspan(gathered, outputCount);
        gathered += outputCount;
      }
      used += inputCount;
      if (static_cast<std::int64_t>(produced.size()) > free) {
        AskContinueAfterWarning(MessageText(156, {std::string(1, drive)}), ScriptPosition.CurrentLine + 1);
      }
      free -= static_cast<std::int64_t>(produced.size());
      MemberCopy.RunningCrc = UpdateCrc16(MemberCopy.RunningCrc, produced);
      if (method == MemberMethod::kStored) {
        if (!produced.empty() && !WriteProduced(target, produced, drive)) return CopyReadFailed;
      } else if (!WriteWholeBlocks(target, gathered, finished, drive)) {
        return CopyReadFailed;
      }
      DrawFileBar(consumed, storedSize);
    }
    if (finished) {
      if (!Shows(kNoThermometer) && !Shows(kShowJustOne) && !Shows(kCopyQuietly)) ClearProgressLine(19, BarColumn() + 1);
      return 0;
    }
  }
}

}  // namespace meridune

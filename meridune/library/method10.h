// Method 10: the resumable decoder of adaptive-dictionary library members. Like method 11 it takes
// its input and output room piecewise and keeps its whole state in a caller-owned workspace, so
// any split of the input and any output room give the same bytes.
#pragma once
#include <array>
#include <cstdint>

#include "meridune/library/method10_format.h"

namespace meridune {

struct Method10Workspace {
  method10::Model Model;
  uint8_t State = 0;
  uint8_t FlagBit = 0;
  uint16_t CurrentCode = 0;  // while a code is read across calls: the bits read so far
  uint16_t CodeBits = 0;     // the bits of the code being read
  uint16_t BitsRead = 0;     // of CodeBits
  uint16_t BitPosition = 0;  // the bits of the first input byte already used
  uint16_t FirstByte = 0;    // of the current code's string
  uint16_t Pending = 0;      // bytes of the string still on the stack
  uint16_t RunEscape = 0;    // a 0x90 held back for the count that follows
  uint16_t RunCopies = 0;
  uint16_t RunByte = 0;
  // The current string, in order, in the stack's last bytes (its first byte deepest).
  std::array<uint8_t, method10::kStackSize> StringStack;
  method10::Dictionary Dictionary;
};

// The workspace size callers budget for a method-10 stream; one such record serves both methods
// (see decoder_workspace.h).
constexpr unsigned Method10WorkspaceSize() { return 40214; }
static_assert(sizeof(Method10Workspace) == Method10WorkspaceSize());

// Sets the counters for a new stream; the dictionary's tables keep what they hold (a new
// workspace has them zeroed).
void InitMethod10(Method10Workspace& workspace);

// The calling shape of DecodeMethod11: on entry inputCount is the input available and outputCount
// the room; on return the bytes consumed and written. Returns 0 when suspended (unconsumed input:
// it needs room; none left: it needs input), 1 when the stream is finished: its end code (all the
// input counts as consumed), input run out with lastChunk set, or a code whose string no stream
// has (a prefix chain that is cyclic, too long, or reaches an entry not yet made).
int DecodeMethod10(const uint8_t* input, uint16_t& inputCount, uint8_t* output,
                   uint16_t& outputCount, Method10Workspace& workspace, uint8_t lastChunk);

// True when the finished stream ended with its end code rather than by running out or by damage.
bool Method10SawEnd(const Method10Workspace& workspace);

}  // namespace meridune

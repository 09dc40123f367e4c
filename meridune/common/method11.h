// Method 11: the resumable LZ77 decoder of library members and of the language module's text.
// The decoder takes its input and output room piecewise and keeps its whole state in a
// caller-owned workspace, so any split of the input and any output room give the same bytes.
#pragma once
#include <array>
#include <cstdint>

#include "meridune/common/method11_format.h"

namespace meridune {

inline constexpr unsigned kMethod11FastBits = 11;

struct Method11Workspace {
  std::array<uint8_t, method11::kWindowSize> HistoryWindow;  // the last bytes before this call
  std::array<uint16_t, method11::kMaxEntryCount> Tree;  // pair index, or 0x8000 | symbol
  uint16_t EntryCount = 0;
  uint16_t PositionCounter = method11::kStartPosition;  // saturates at 65535
  uint64_t BitBuffer = 0;  // bits not yet consumed, the next one lowest
  uint8_t BitCount = 0;
  uint8_t ZeroBits = 0;  // of BitCount: zeros that stand for bits past the end of the input
  uint8_t State = 0;
  uint8_t EntryWidth = 0;
  uint16_t EntriesRead = 0;
  uint16_t Node = 0;  // the pair a suspended tree walk stands on
  uint16_t MatchLength = 0;
  uint16_t DistanceHigh = 0;
  uint8_t LowBits = 0;
  bool EndSeen = false;
  // The first kMethod11FastBits of every code, looked up at once.
  std::array<uint32_t, 1u << kMethod11FastBits> FastTable;
};

// The workspace size callers budget for a method-11 stream: the record above, its fast table
// included.
constexpr unsigned Method11WorkspaceSize() { return 17672; }
static_assert(sizeof(Method11Workspace) == Method11WorkspaceSize());

void InitMethod11(Method11Workspace& workspace);

// On entry inputCount is the input available and outputCount the room (at least 1); on return
// they hold the bytes consumed and written. Returns 0 when suspended (unconsumed input: it needs
// room; none left: it needs input), 1 when the stream is finished: its end symbol, input run out
// with lastChunk set, or a header or code tree that no stream has.
int DecodeMethod11(const uint8_t* input, uint16_t& inputCount, uint8_t* output,
                   uint16_t& outputCount, Method11Workspace& workspace, uint8_t lastChunk);

// True when the finished stream ended with its end symbol rather than by running out or by damage.
inline bool Method11SawEnd(const Method11Workspace& workspace) { return workspace.EndSeen; }

}  // namespace meridune

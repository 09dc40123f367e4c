#include "meridune/library/method11.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "meridune/library/byte_order.h"

namespace meridune {
namespace {

using namespace method11;

enum State : uint8_t {
  kCountLow = 0,
  kCountHigh = 1,
  kWidth = 2,
  kEntries = 3,
  kWalk = 4,
  kSymbolStart = 5,
  kRoomTest = 6,
  kDistanceRefill = 7,
  kLowRefill = 8,
  kFinished = 9,
};

constexpr uint16_t kLeaf = 0x8000;
// A fast-table entry: bit 31 a leaf; bits 16-23 the code's length; bits 0-9 the symbol or the pair
// to walk on from. After a match's code, the distance's high part when its word lies within the
// table's bits too: bits 10-15 h, bits 24-27 its word's length (0: not there).
constexpr uint32_t kFastLeaf = 0x80000000u;
constexpr uint32_t kFastValue = 0x3FF;
constexpr uint32_t kFastMask = (1u << kMethod11FastBits) - 1;
// The fast loop refills at most 7 bytes twice per symbol and writes at most 256 bytes (a match
// copied in 16-byte moves, at least two), or four literals.
constexpr std::ptrdiff_t kFastInputMargin = 16;
constexpr std::ptrdiff_t kFastOutputMargin = 272;

struct DistanceTables {
  std::array<uint8_t, 256> high{};   // next 8 bits -> h
  std::array<uint8_t, 64> length{};  // h -> bits of its word
  std::array<uint16_t, 256> code{};  // next 8 bits -> h | bits of its word << 8, in one look-up
  unsigned filled = 0;
};

constexpr DistanceTables MakeDistanceTables() {
  DistanceTables tables;
  for (unsigned h = 0; h < 64; ++h) {
    const unsigned bits = static_cast<unsigned>(kDistanceHighWords[h].size());
    const unsigned value = WordValue(kDistanceHighWords[h]);
    tables.length[h] = static_cast<uint8_t>(bits);
    for (unsigned next = 0; next < 256; ++next) {
      if ((next & ((1u << bits) - 1)) == value) {
        tables.high[next] = static_cast<uint8_t>(h);
        tables.code[next] = static_cast<uint16_t>(h | bits << 8);
        ++tables.filled;
      }
    }
  }
  return tables;
}

constexpr DistanceTables kDistance = MakeDistanceTables();
static_assert(kDistance.filled == 256, "the distance code is a complete prefix code");

// Masks the entries and turns them into pair indices and leaves. False for a tree that no stream
// has: an inner value whose pair would run past the table, or a match longer than 255.
bool ConvertTree(Method11Workspace& ws) {
  for (unsigned i = 0; i < ws.EntryCount; ++i) {
    const uint16_t value = ws.Tree[i];
    if (value < ws.EntryCount) {
      if (value >= ws.EntryCount - 1) return false;
    } else {
      const unsigned symbol = value - ws.EntryCount;
      if (symbol >= kSymbolLimit) return false;
      ws.Tree[i] = static_cast<uint16_t>(kLeaf | symbol);
    }
  }
  return true;
}

// Fills the fast table below pair with the codes that start with prefix (depth bits long). Depth
// is bounded by the table's width, so a tree with cycles ends too.
void FillFastTable(Method11Workspace& ws, uint16_t pair, unsigned depth, uint32_t prefix) {
  for (unsigned bit = 0; bit < 2; ++bit) {
    const uint16_t entry = ws.Tree[pair + bit];
    const uint32_t code = prefix | bit << depth;
    const unsigned length = depth + 1;
    if (entry & kLeaf) {
      const unsigned symbol = entry & 0x7FFF;
      const uint32_t leaf = kFastLeaf | length << 16 | symbol;
      for (uint32_t i = code; i <= kFastMask; i += 1u << length) {
        const unsigned high = kDistance.code[(i >> length) & 0xFF];
        const bool highHere = symbol >= kFirstMatchSymbol && (high >> 8) <= kMethod11FastBits - length;
        ws.FastTable[i] = highHere ? leaf | (high & 0x3F) << 10 | (high >> 8) << 24 : leaf;
      }
    } else if (length == kMethod11FastBits) {
      ws.FastTable[code] = length << 16 | entry;
    } else {
      FillFastTable(ws, entry, length, code);
    }
  }
}

// Copies a match: the part that reaches back before this call's output comes from the history
// window in one move, the rest from the output, byte by byte as it may overlap what it writes.
void CopyMatch(const Method11Workspace& ws, const uint8_t* outStart, uint8_t*& out,
               unsigned distance, unsigned length) {
  const size_t produced = static_cast<size_t>(out - outStart);
  if (distance > produced) {
    const size_t before = distance - produced;
    const size_t fromHistory = std::min<size_t>(length, before);
    std::memcpy(out, ws.HistoryWindow.data() + kWindowSize - before, fromHistory);
    out += fromHistory;
    length -= static_cast<unsigned>(fromHistory);
  }
  for (unsigned i = 0; i < length; ++i, ++out) *out = out[-static_cast<std::ptrdiff_t>(distance)];
}

struct Cursor {
  const uint8_t* in;
  const uint8_t* inStart;
  const uint8_t* inEnd;
  uint8_t* out;
  uint8_t* outStart;
  uint8_t* outEnd;
  uint64_t bits;
  unsigned count;
  unsigned zeros;  // the top bits of count that lie past the end of the input
};

// The bits above count always hold the input's next bits, so a later byte-wise refill ORs the same
// values in again.
void Refill(Cursor& c) {
  c.bits |= LoadLittle64(c.in) << c.count;
  c.in += (63 - c.count) >> 3;
  c.count |= 56;
}

// Decodes whole symbols while plenty of input and room remain, with the same results as the walk
// of one bit at a time. Returns true at the end symbol. Hands back the whole bytes it read ahead.
bool DecodeFast(Method11Workspace& ws, Cursor& c) {
  // Only a call that reads ahead here hands bytes back: zeros added past the end of the input
  // lie above all real bits, and this loop never runs after them.
  if (c.zeros > 0 || c.inEnd - c.in < kFastInputMargin || c.outEnd - c.out < kFastOutputMargin) {
    return false;
  }
  bool end = false;
  // From 4096 bytes on, every distance has 7 low bits.
  const bool farPosition = ws.PositionCounter >= 4096;
  while (c.inEnd - c.in >= kFastInputMargin && c.outEnd - c.out >= kFastOutputMargin) {
    Refill(c);
    const uint8_t* const inBefore = c.in;
    const uint64_t bitsBefore = c.bits;
    const unsigned countBefore = c.count;
    uint32_t fast = ws.FastTable[c.bits & kFastMask];
    unsigned symbol;
    if (fast & kFastLeaf) {
      const unsigned length = (fast >> 16) & 0xFF;
      c.bits >>= length;
      c.count -= length;
      symbol = fast & kFastValue;
    } else {
      c.bits >>= kMethod11FastBits;
      c.count -= kMethod11FastBits;
      uint16_t node = static_cast<uint16_t>(fast & kFastValue);
      fast = 0;  // no distance part looked up with it
      for (;;) {
        if (c.count == 0) {  // a code longer than the buffer: the slow walk takes it
          c.in = inBefore;
          c.bits = bitsBefore;
          c.count = countBefore;
          goto handBack;
        }
        const uint16_t entry = ws.Tree[node + (c.bits & 1)];
        c.bits >>= 1;
        --c.count;
        if (entry & kLeaf) {
          symbol = entry & 0x7FFF;
          break;
        }
        node = entry;
      }
    }
    if (symbol < kEndSymbol) {
      *c.out++ = static_cast<uint8_t>(symbol);
      // Up to three more literals whose codes lie whole in the fast table and in the buffer.
      for (int more = 0; more < 3; ++more) {
        const uint32_t next = ws.FastTable[c.bits & kFastMask];
        const unsigned length = (next >> 16) & 0xFF;
        if ((next & (kFastLeaf | 0xFF00)) != kFastLeaf || length > c.count) break;
        c.bits >>= length;
        c.count -= length;
        *c.out++ = static_cast<uint8_t>(next);
      }
      continue;
    }
    if (symbol == kEndSymbol) {
      end = true;
      break;
    }
    const unsigned length = symbol - kMatchLengthBias;
    if (c.count < 15) Refill(c);
    const unsigned highLength = (fast >> 24) & 0xF;
    const unsigned highCode =
        highLength ? ((fast >> 10) & 0x3F) | highLength << 8 : kDistance.code[c.bits & 0xFF];
    c.bits >>= highCode >> 8;
    c.count -= highCode >> 8;
    const size_t produced = static_cast<size_t>(c.out - c.outStart);
    const unsigned lowBits =
        farPosition ? 7 : LowDistanceBits(ws.PositionCounter + static_cast<uint32_t>(produced));
    const unsigned low = static_cast<unsigned>(c.bits & ((1u << lowBits) - 1));
    c.bits >>= lowBits;
    c.count -= lowBits;
    const unsigned distance = ((highCode & 0xFF) << lowBits) + low + 1;
    if (distance > produced) {
      // A short match wholly in the history window, far enough from its end: two moves.
      const size_t before = distance - produced;
      if (length <= 32 && before >= 32) {
        const uint8_t* from = ws.HistoryWindow.data() + kWindowSize - before;
        std::memcpy(c.out, from, 16);
        std::memcpy(c.out + 16, from + 16, 16);
        c.out += length;
      } else {
        CopyMatch(ws, c.outStart, c.out, distance, length);
      }
      continue;
    }
    // Moves may run past the match's end (into the room the margin keeps), never past its source.
    uint8_t* const to = c.out;
    const uint8_t* from = to - distance;
    if (distance >= 16) {
      // Most matches are short: two moves without a loop cover up to 32 bytes.
      std::memcpy(to, from, 16);
      std::memcpy(to + 16, from + 16, 16);
      for (unsigned i = 32; i < length; i += 16) std::memcpy(to + i, from + i, 16);
    } else if (distance >= 8) {
      for (unsigned i = 0; i < length; i += 8) std::memcpy(to + i, from + i, 8);
    } else if (distance == 1) {
      std::memset(to, *from, length);
    } else {
      for (unsigned i = 0; i < length; ++i) to[i] = from[i];
    }
    c.out += length;
  }
handBack:
  const unsigned back = std::min<unsigned>(c.count / 8, static_cast<unsigned>(c.in - c.inStart));
  c.in -= back;
  c.count -= 8 * back;
  c.bits &= (uint64_t{1} << c.count) - 1;
  return end;
}

// The one-byte refill before the distance code and before its low bits. With lastChunk set, bits
// past the input read as zeros, which a well-formed stream only peeks at. False when it must wait
// for input.
bool RefillByte(Cursor& c, uint8_t lastChunk) {
  if (c.in != c.inEnd && c.zeros == 0) {
    c.bits |= uint64_t{*c.in++} << c.count;
  } else if (lastChunk) {
    c.zeros += 8;
  } else {
    return false;
  }
  c.count += 8;
  return true;
}

// Consumes bits of a distance; false when they reach into the zeros past the end of the input: a
// damaged stream, which would otherwise make matches out of zeros for ever.
bool Consume(Cursor& c, unsigned bits) {
  c.bits >>= bits;
  c.count -= bits;
  return c.count >= c.zeros;
}

void RefreshHistory(Method11Workspace& ws, const uint8_t* outStart, size_t produced) {
  if (produced >= kWindowSize) {
    std::memcpy(ws.HistoryWindow.data(), outStart + produced - kWindowSize, kWindowSize);
  } else if (produced > 0) {
    std::memmove(ws.HistoryWindow.data(), ws.HistoryWindow.data() + produced, kWindowSize - produced);
    std::memcpy(ws.HistoryWindow.data() + kWindowSize - produced, outStart, produced);
  }
}

}  // namespace

void InitMethod11(Method11Workspace& workspace) {
  workspace.State = kCountLow;
  workspace.EntryCount = 0;
  workspace.EntriesRead = 0;
  workspace.PositionCounter = kStartPosition;
  workspace.BitBuffer = 0;
  workspace.BitCount = 0;
  workspace.ZeroBits = 0;
  workspace.EndSeen = false;
}

int DecodeMethod11(const uint8_t* input, uint16_t& inputCount, uint8_t* output,
                   uint16_t& outputCount, Method11Workspace& ws, uint8_t lastChunk) {
  if (ws.State == kFinished || outputCount == 0) {
    inputCount = 0;
    outputCount = 0;
    return ws.State == kFinished ? 1 : 0;
  }
  Cursor c{input, input, input + inputCount, output, output, output + outputCount,
           ws.BitBuffer, ws.BitCount, ws.ZeroBits};
  unsigned symbol = 0;
  int result = 0;

  for (;;) {
    switch (ws.State) {
      case kCountLow:
        if (c.in == c.inEnd) goto needInput;
        ws.EntryCount = *c.in++;
        ws.State = kCountHigh;
        [[fallthrough]];
      case kCountHigh:
        if (c.in == c.inEnd) goto needInput;
        ws.EntryCount = static_cast<uint16_t>(ws.EntryCount | *c.in++ << 8);
        if (ws.EntryCount > kMaxEntryCount || ws.EntryCount < 2) goto finish;
        ws.State = kWidth;
        [[fallthrough]];
      case kWidth:
        if (c.in == c.inEnd) goto needInput;
        ws.EntryWidth = *c.in++;
        if (ws.EntryWidth == 0 || ws.EntryWidth > kMaxEntryWidth) goto finish;
        ws.EntriesRead = 0;
        c.bits = 0;
        c.count = 0;
        ws.State = kEntries;
        [[fallthrough]];
      case kEntries:
        while (ws.EntriesRead < ws.EntryCount) {
          while (c.count < ws.EntryWidth) {
            if (c.in == c.inEnd) goto needInput;
            c.bits |= uint64_t{*c.in++} << c.count;
            c.count += 8;
          }
          ws.Tree[ws.EntriesRead++] = static_cast<uint16_t>(c.bits & ((1u << ws.EntryWidth) - 1));
          c.bits >>= ws.EntryWidth;
          c.count -= ws.EntryWidth;
        }
        if (!ConvertTree(ws)) goto finish;
        FillFastTable(ws, static_cast<uint16_t>(ws.EntryCount - 2), 0, 0);
        ws.HistoryWindow.fill(kHistoryFill);
        ws.State = kSymbolStart;
        break;

      case kSymbolStart: {
        if (c.out == c.outEnd) goto suspend;
        if (DecodeFast(ws, c)) goto endSymbol;
        // A whole code among the bits held is looked up at once: the walk would take the same bits.
        const uint32_t fast = ws.FastTable[c.bits & kFastMask];
        const unsigned length = (fast >> 16) & 0xFF;
        if ((fast & kFastLeaf) && length <= c.count - c.zeros) {
          c.bits >>= length;
          c.count -= length;
          symbol = fast & kFastValue;
          goto haveSymbol;
        }
        ws.Node = static_cast<uint16_t>(ws.EntryCount - 2);
        ws.State = kWalk;
      }
        [[fallthrough]];
      case kWalk: {
        for (;;) {
          if (c.count == c.zeros) {  // the walk refills two bytes at a time, or the last one alone
            if (c.in == c.inEnd || c.zeros > 0) goto needInput;
            c.bits = *c.in++;
            c.count = 8;
            if (c.in != c.inEnd) {
              c.bits |= uint64_t{*c.in++} << 8;
              c.count = 16;
            }
          }
          const uint16_t entry = ws.Tree[ws.Node + (c.bits & 1)];
          c.bits >>= 1;
          --c.count;
          if (entry & kLeaf) {
            symbol = entry & 0x7FFF;
            break;
          }
          ws.Node = entry;
        }
      haveSymbol:
        if (symbol < kEndSymbol) {
          *c.out++ = static_cast<uint8_t>(symbol);
          ws.State = kSymbolStart;
          if (c.out == c.outEnd) goto suspend;
          break;
        }
        if (symbol == kEndSymbol) goto endSymbol;
        ws.MatchLength = static_cast<uint16_t>(symbol - kMatchLengthBias);
        ws.State = kDistanceRefill;
      }
        [[fallthrough]];
      case kDistanceRefill:
        if (c.count < 8 && !RefillByte(c, lastChunk)) goto suspend;
        ws.State = kRoomTest;
        [[fallthrough]];
      case kRoomTest: {
        if (c.outEnd - c.out <= ws.MatchLength) goto suspend;
        const unsigned high = kDistance.high[c.bits & 0xFF];
        if (!Consume(c, kDistance.length[high])) goto finish;
        ws.DistanceHigh = static_cast<uint16_t>(high);
        ws.LowBits = static_cast<uint8_t>(
            LowDistanceBits(ws.PositionCounter + static_cast<uint32_t>(c.out - c.outStart)));
        ws.State = kLowRefill;
      }
        [[fallthrough]];
      case kLowRefill: {
        if (c.count < ws.LowBits && !RefillByte(c, lastChunk)) goto suspend;
        const unsigned low = static_cast<unsigned>(c.bits & ((1u << ws.LowBits) - 1));
        if (!Consume(c, ws.LowBits)) goto finish;
        CopyMatch(ws, c.outStart, c.out, (ws.DistanceHigh << ws.LowBits) + low + 1, ws.MatchLength);
        ws.State = kSymbolStart;
        break;
      }
      default:
        goto finish;
    }
  }

needInput:
  if (lastChunk) goto finish;
suspend:
  ws.BitBuffer = c.bits;
  ws.BitCount = static_cast<uint8_t>(c.count);
  ws.ZeroBits = static_cast<uint8_t>(c.zeros);
  RefreshHistory(ws, output, static_cast<size_t>(c.out - output));
  result = 0;
  goto done;
endSymbol:
  ws.EndSeen = true;
finish:
  ws.State = kFinished;
  result = 1;
done:
  inputCount = static_cast<uint16_t>(c.in - input);
  outputCount = static_cast<uint16_t>(c.out - output);
  ws.PositionCounter = static_cast<uint16_t>(
      std::min<uint32_t>(0xFFFF, ws.PositionCounter + static_cast<uint32_t>(outputCount)));
  return result;
}

}  // namespace meridune

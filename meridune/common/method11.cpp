#include "meridune/common/method11.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "meridune/common/byte_order.h"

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
// A fast-table entry. A leaf has bit 31 set, its code's length in bits 24-27 and its literal or
// match length in bits 8-15; bit 29 marks a literal, bit 28 the end. After a match's code, the
// distance's high part h is there too when its word lies within the table's bits: bit 30, h in
// bits 16-21. Bits 0-4 are what the fast loop consumes at once: the code, and h's word with it.
// A pair to walk on from has bit 31 clear and its index in bits 0-9.
constexpr uint32_t kFastLeaf = 0x80000000u;
constexpr uint32_t kFastHigh = 0x40000000u;
constexpr uint32_t kFastLiteral = 0x20000000u;
constexpr uint32_t kFastEnd = 0x10000000u;
constexpr uint32_t kFastConsumed = 0x1F;
constexpr uint32_t kFastPair = 0x3FF;
constexpr uint32_t kFastMask = (1u << kMethod11FastBits) - 1;
// The fast loop refills at most 7 bytes twice per symbol and writes at most 256 bytes (a match
// copied in 16-byte moves, at least two), or four literals.
constexpr std::ptrdiff_t kFastInputMargin = 16;
constexpr std::ptrdiff_t kFastOutputMargin = 272;

constexpr unsigned FastCodeLength(uint32_t entry) { return (entry >> 24) & 0xF; }
constexpr unsigned FastSymbol(uint32_t entry) {
  const unsigned value = (entry >> 8) & 0xFF;
  return entry & kFastLiteral ? value : entry & kFastEnd ? kEndSymbol : value + kMatchLengthBias;
}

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
      const bool match = symbol >= kFirstMatchSymbol;
      const uint32_t leaf = kFastLeaf | length << 24 | length |
                            (symbol < kEndSymbol    ? kFastLiteral | symbol << 8
                             : symbol == kEndSymbol ? kFastEnd
                                                    : (symbol - kMatchLengthBias) << 8);
      for (uint32_t i = code; i <= kFastMask; i += 1u << length) {
        const unsigned high = kDistance.code[(i >> length) & 0xFF];
        const unsigned highLength = high >> 8;
        const bool highHere = match && highLength <= kMethod11FastBits - length;
        ws.FastTable[i] = highHere ? (leaf + highLength) | kFastHigh | (high & 0x3F) << 16 : leaf;
      }
    } else if (length == kMethod11FastBits) {
      ws.FastTable[code] = entry;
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

// Decodes whole symbols while plenty of input and room remain, with the same results as the walk
// of one bit at a time. Returns true at the end symbol. Hands back the whole bytes it read ahead.
// kFar: the call starts at position 4096 or more, where every distance has 7 low bits.
template <bool kFar>
[[gnu::noinline]] bool DecodeFastLoop(Method11Workspace& ws, Cursor& c) {
  const uint32_t* const table = ws.FastTable.data();
  // From a position before the output to its place in the history window.
  const uintptr_t historyShift = reinterpret_cast<uintptr_t>(ws.HistoryWindow.data() + kWindowSize) -
                                 reinterpret_cast<uintptr_t>(c.outStart);
  const uint8_t* in = c.in;
  const uint8_t* const inLimit = c.inEnd - kFastInputMargin;
  uint8_t* out = c.out;
  uint8_t* const outStart = c.outStart;
  uint8_t* const outLimit = c.outEnd - kFastOutputMargin;
  uint64_t bits = c.bits;
  unsigned count = c.count;
  // The bits above count always hold the input's next bits, so a later byte-wise refill ORs the
  // same values in again.
  auto refill = [&] {
    bits |= LoadLittle64(in) << count;
    in += (63 - count) >> 3;
    count |= 56;
  };
  auto consume = [&](unsigned n) {
    bits >>= n;
    count -= n;
  };
  bool end = false;
  // Each step starts with the entry of the bits held looked up already, while the refill for the
  // step runs beside it: at least kMethod11FastBits bits are held then.
  refill();
  uint32_t entry = table[bits & kFastMask];
  while (in <= inLimit && out <= outLimit) {
    refill();
    if (entry & kFastLiteral) {
      // Up to four literals: codes of the table's width at most, from at least 56 bits held.
      consume(entry & kFastConsumed);
      *out++ = static_cast<uint8_t>(entry >> 8);
      for (int more = 0; more < 3; ++more) {
        entry = table[bits & kFastMask];
        if (!(entry & kFastLiteral)) break;
        consume(entry & kFastConsumed);
        *out++ = static_cast<uint8_t>(entry >> 8);
      }
      entry = table[bits & kFastMask];
      continue;
    }
    unsigned length;
    unsigned high;
    if (entry & kFastHigh) {
      consume(entry & kFastConsumed);
      length = (entry >> 8) & 0xFF;
      high = (entry >> 16) & 0x3F;
    } else {
      unsigned symbol;
      if (entry & kFastLeaf) {
        consume(entry & kFastConsumed);
        symbol = FastSymbol(entry);
      } else {
        const uint8_t* const inBefore = in;
        const uint64_t bitsBefore = bits;
        const unsigned countBefore = count;
        consume(kMethod11FastBits);
        uint16_t node = static_cast<uint16_t>(entry & kFastPair);
        for (;;) {
          if (count == 0) {  // a code longer than the buffer: the slow walk takes it
            in = inBefore;
            bits = bitsBefore;
            count = countBefore;
            goto handBack;
          }
          const uint16_t pair = ws.Tree[node + (bits & 1)];
          consume(1);
          if (pair & kLeaf) {
            symbol = pair & 0x7FFF;
            break;
          }
          node = pair;
        }
      }
      if (symbol == kEndSymbol) {
        end = true;
        break;
      }
      // Bits for the distance (15 at most) and for the next step's look-up.
      if (count < 15 + kMethod11FastBits) refill();
      if (symbol < kEndSymbol) {
        *out++ = static_cast<uint8_t>(symbol);
        entry = table[bits & kFastMask];
        continue;
      }
      length = symbol - kMatchLengthBias;
      const unsigned code = kDistance.code[bits & 0xFF];
      consume(code >> 8);
      high = code & 0x3F;
    }
    const size_t produced = static_cast<size_t>(out - outStart);
    const unsigned lowBits = kFar ? 7 : LowDistanceBits(ws.PositionCounter + static_cast<uint32_t>(produced));
    const unsigned low = static_cast<unsigned>(bits & ((1u << lowBits) - 1));
    consume(lowBits);
    const unsigned distance = (high << lowBits) + low + 1;
    // The bytes before this call's output lie at the history window's end: a source there is
    // chosen without a branch, which would go either way at random.
    const std::ptrdiff_t before =
        static_cast<std::ptrdiff_t>(distance) - static_cast<std::ptrdiff_t>(produced);
    const uintptr_t toHistory = historyShift & (uintptr_t{0} - (before > 0));
    const uint8_t* const from =
        reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(out) - distance + toHistory);
    entry = table[bits & kFastMask];
    // Most matches are short and far enough back, in the output or wholly in the history: two
    // fixed moves. Moves may run past the match's end (into the room the margin keeps), never
    // past its source.
    if ((length <= 32) & (distance >= 16) & (static_cast<size_t>(before - 1) >= 31)) {
      std::memcpy(out, from, 16);
      std::memcpy(out + 16, from + 16, 16);
      out += length;
      continue;
    }
    if (before > 0) {
      CopyMatch(ws, outStart, out, distance, length);
      continue;
    }
    if (distance >= 16) {
      for (unsigned i = 0; i < length; i += 16) std::memcpy(out + i, from + i, 16);
    } else if (distance >= 8) {
      for (unsigned i = 0; i < length; i += 8) std::memcpy(out + i, from + i, 8);
    } else if (distance == 1) {
      std::memset(out, *from, length);
    } else {
      for (unsigned i = 0; i < length; ++i) out[i] = from[i];
    }
    out += length;
  }
handBack:
  const unsigned back = std::min<unsigned>(count / 8, static_cast<unsigned>(in - c.inStart));
  c.in = in - back;
  c.count = count - 8 * back;
  c.bits = bits & ((uint64_t{1} << c.count) - 1);
  c.out = out;
  return end;
}

bool DecodeFast(Method11Workspace& ws, Cursor& c) {
  // Only a call that reads ahead here hands bytes back: zeros added past the end of the input
  // lie above all real bits, and this loop never runs after them.
  if (c.zeros > 0 || c.inEnd - c.in < kFastInputMargin || c.outEnd - c.out < kFastOutputMargin) {
    return false;
  }
  return ws.PositionCounter >= 4096 ? DecodeFastLoop<true>(ws, c) : DecodeFastLoop<false>(ws, c);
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
        const unsigned length = FastCodeLength(fast);
        if ((fast & kFastLeaf) && length <= c.count - c.zeros) {
          c.bits >>= length;
          c.count -= length;
          symbol = FastSymbol(fast);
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

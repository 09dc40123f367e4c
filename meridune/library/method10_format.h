// The method-10 stream format, shared by the decoder and by the kit's packer.
//
// Bits are read LSB first, a code's first bits being its low bits; there is no header. In flag
// mode 1 a code is a flag bit and then 8 bits of a literal (flag 0) or CodeWidth bits of an entry
// number (flag 1, 0 = the end); in flag mode 0 it is CodeWidth bits of k: 255 - k is a literal for
// k < 256, 256 is the end, k - 256 an entry. Every code after the first adds an entry (or, with the
// dictionary full, replaces the least used one), and the mode follows how many of the last 500
// codes were entries. The decoded bytes then pass a run-length stage with the escape byte 0x90.
// Code values: an entry is its positive number, a literal byte b is -1 - b, 0 is none.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

#include "meridune/common/byte_order.h"

namespace meridune::method10 {

inline constexpr uint16_t kMaxEntry = 7935;
inline constexpr unsigned kTableSize = kMaxEntry + 1;  // index 0 is never an entry
inline constexpr unsigned kStackSize = kTableSize;
inline constexpr unsigned kHistoryCodes = 500;
inline constexpr uint16_t kDictionaryModeCount = 375;  // entries among the last 500: flag mode 0
inline constexpr uint8_t kUsedCount = 4;
inline constexpr uint8_t kCreatedCount = 2;
inline constexpr uint8_t kRunEscape = 0x90;
inline constexpr uint16_t kEndCodeMode0 = 256;

constexpr int16_t LiteralCode(uint8_t byte) { return static_cast<int16_t>(-1 - byte); }
constexpr uint8_t LiteralByte(int16_t code) { return static_cast<uint8_t>(-1 - code); }

// The entry total at which the code width grows, in the given mode.
constexpr uint16_t WidthLimit(unsigned codeWidth, unsigned flagMode) {
  return static_cast<uint16_t>((1u << codeWidth) - (flagMode ? 0u : 256u));
}

// The dictionary's tables. Entries are written before they are read in any stream, so what the
// tables hold from an earlier stream never shows.
struct Dictionary {
  std::array<int16_t, kTableSize> Prefix;   // a code value
  std::array<uint8_t, kTableSize> Suffix;
  std::array<uint8_t, kTableSize> UseCount;
  std::array<uint8_t, kHistoryCodes> History;  // 1 for each of the last codes that was an entry
};

// The counters that decide the code width, the mode and where the next entry goes.
struct Model {
  uint8_t CodeWidth = 1;
  uint8_t FlagMode = 1;
  uint16_t WidthLimit = 2;
  uint16_t EntryTotal = 0;
  uint16_t ReplaceCursor = 1;
  uint16_t DictCodeCount = 0;  // entries among the last kHistoryCodes codes after the first
  uint16_t RingPosition = 0;
  int16_t PreviousCode = 0;
};

// Eight use counters at a time, slot i of a word in its byte i.
namespace counters {
inline constexpr uint64_t kLow = 0x0101010101010101u;
inline constexpr uint64_t kHigh = 0x8080808080808080u;
// The high bit of the lowest zero byte is set, and none below it (bits above may be set too).
inline uint64_t LowestZero(uint64_t word) { return (word - kLow) & ~word & kHigh; }
// Every byte less one, 0 becoming 255, with no borrow between bytes.
inline uint64_t Decrement(uint64_t word) { return ((word | kHigh) - kLow) ^ (~word & kHigh); }
}  // namespace counters

// A full dictionary's next slot: scanning on from the cursor, every counter passed ages by one
// (0 becoming 255) and the scan stops after a counter of 1 or once round the table; the slot is
// the first one passed with the lowest counter. Since the scan stops at the first 1, that is the
// first 0 passed or else the 1 itself; only a scan all round without a 1 needs the counters'
// order. Runs of eight counters away from the table's end and the start go at once.
inline uint16_t ReplacementSlot(Model& model, Dictionary& dictionary) {
  uint8_t* const counts = dictionary.UseCount.data();
  const unsigned start = model.ReplaceCursor;
  unsigned cursor = start;  // the last slot passed
  unsigned firstZero = 0;
  bool stoppedAtOne = false;
  while (!stoppedAtOne) {
    const unsigned next = cursor == kMaxEntry ? 1 : cursor + 1;
    if (next + 8 <= kTableSize && (start < next || start >= next + 8)) {
      const uint64_t word = LoadLittle64(counts + next);
      const uint64_t ones = counters::LowestZero(word ^ counters::kLow);
      // The counters passed: up to the first 1, or all eight (the shift drops a 1 in byte 7).
      const uint64_t mask = ((ones & (uint64_t{0} - ones)) << 1) - 1;
      const uint64_t zeros = counters::LowestZero(word) & mask;
      if (firstZero == 0 && zeros != 0) firstZero = next + static_cast<unsigned>(std::countr_zero(zeros)) / 8;
      StoreLittle64(counts + next, word ^ ((word ^ counters::Decrement(word)) & mask));
      cursor = next + static_cast<unsigned>(std::countr_zero(ones | uint64_t{1} << 63)) / 8;
      stoppedAtOne = ones != 0;
      continue;
    }
    cursor = next;
    uint8_t& count = counts[cursor];
    if (count == 0 && firstZero == 0) firstZero = cursor;
    stoppedAtOne = count == 1;
    --count;
    if (cursor == start) break;
  }
  model.ReplaceCursor = static_cast<uint16_t>(cursor);
  if (stoppedAtOne) return static_cast<uint16_t>(firstZero != 0 ? firstZero : cursor);
  if (firstZero != 0) return static_cast<uint16_t>(firstZero);
  // Round the table with every counter 2 or more, now one less: the first of the lowest.
  unsigned choice = start;
  unsigned best = 256;
  for (unsigned slot = start == kMaxEntry ? 1 : start + 1;; slot = slot == kMaxEntry ? 1 : slot + 1) {
    if (counts[slot] < best) {
      best = counts[slot];
      choice = slot;
    }
    if (slot == start) break;
  }
  return static_cast<uint16_t>(choice);
}

// What follows every code: unless it is a stream's first, the history and the mode, then the
// entry of the previous code followed by the first byte of this code's string. Returns the
// entry's slot, 0 for none.
inline uint16_t AfterCode(Model& model, Dictionary& dictionary, int16_t code, uint8_t firstByte) {
  const int16_t previous = model.PreviousCode;
  model.PreviousCode = code;
  if (previous == 0) return 0;
  uint8_t& ringSlot = dictionary.History[model.RingPosition];
  model.DictCodeCount = static_cast<uint16_t>(model.DictCodeCount - ringSlot + (code > 0));
  ringSlot = code > 0;
  model.RingPosition =
      static_cast<uint16_t>(model.RingPosition + 1 == kHistoryCodes ? 0 : model.RingPosition + 1);
  const uint8_t mode = model.DictCodeCount < kDictionaryModeCount;
  if (mode != model.FlagMode) {
    model.FlagMode = mode;
    model.WidthLimit = WidthLimit(model.CodeWidth, mode);
  }
  uint16_t slot;
  if (model.EntryTotal < kMaxEntry) {
    slot = ++model.EntryTotal;
    if (model.EntryTotal >= model.WidthLimit) {
      ++model.CodeWidth;
      model.WidthLimit = WidthLimit(model.CodeWidth, model.FlagMode);
    }
  } else {
    slot = ReplacementSlot(model, dictionary);
  }
  dictionary.Prefix[slot] = previous;
  dictionary.Suffix[slot] = firstByte;
  dictionary.UseCount[slot] = kCreatedCount;
  return slot;
}

}  // namespace meridune::method10

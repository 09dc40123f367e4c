#include "kit/method10_packer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit/bit_writer.h"
#include "meridune/library/method10_format.h"

namespace kit {
namespace {

using namespace meridune::method10;

constexpr unsigned kMaxRun = 255;
constexpr unsigned kMinRun = 3;

// Finds entries by (prefix, next byte). A key may hold several entries (the same string made
// twice); they are chained through sameKey. An entry that is replaced moves to its new key and
// takes its descendants along, as its string changes for the decoder too.
class EntryIndex {
 public:
  EntryIndex() : heads_(size_t{kTableSize + 256} << 8) {}

  uint16_t Find(int parent, uint8_t byte) const { return heads_[Key(parent, byte)]; }

  void Place(uint16_t slot, int parent, uint8_t byte) {
    if (keyOf_[slot] != kNone) Remove(slot);
    const uint32_t key = Key(parent, byte);
    sameKey_[slot] = heads_[key];
    heads_[key] = slot;
    keyOf_[slot] = key;
  }

 private:
  static constexpr uint32_t kNone = ~0u;
  static uint32_t Key(int parent, uint8_t byte) { return static_cast<uint32_t>(parent + 256) << 8 | byte; }

  void Remove(uint16_t slot) {
    uint16_t* link = &heads_[keyOf_[slot]];
    while (*link != slot) link = &sameKey_[*link];
    *link = sameKey_[slot];
  }

  std::vector<uint16_t> heads_;  // 0: no entry
  std::array<uint16_t, kTableSize> sameKey_{};
  std::array<uint32_t, kTableSize> keyOf_ = [] {
    std::array<uint32_t, kTableSize> keys;
    keys.fill(kNone);
    return keys;
  }();
};

[[noreturn]] void Desynchronised(size_t at) {
  std::fprintf(stderr, "method-10 packer: the model's string differs from the input at %zu\n", at);
  std::abort();
}

// Marks the chain of an entry as used, as the decoder does while it spells the string, and checks
// that the string is the bytes that the code stands for.
void SpellEntry(Dictionary& dictionary, uint16_t entry, std::span<const uint8_t> expected, size_t at) {
  size_t i = expected.size();
  int code = entry;
  while (code > 0) {
    dictionary.UseCount[code] = kUsedCount;
    if (i == 0 || dictionary.Suffix[code] != expected[--i]) Desynchronised(at);
    code = dictionary.Prefix[code];
  }
  if (i != 1 || LiteralByte(static_cast<int16_t>(code)) != expected[0]) Desynchronised(at);
}

void PutCode(BitWriter& bits, const Model& model, int code) {
  if (model.FlagMode) {
    bits.PutBit(code >= 0);  // 0 is the end code
    if (code < 0) {
      bits.Put(LiteralByte(static_cast<int16_t>(code)), 8);
    } else {
      bits.Put(static_cast<uint32_t>(code), model.CodeWidth);
    }
  } else {
    bits.Put(static_cast<uint32_t>(code + kEndCodeMode0), model.CodeWidth);
  }
}

}  // namespace

std::vector<uint8_t> EncodeRuns90(std::span<const uint8_t> data) {
  std::vector<uint8_t> encoded;
  for (size_t i = 0; i < data.size();) {
    const uint8_t byte = data[i];
    if (byte == kRunEscape) {
      encoded.push_back(kRunEscape);
      encoded.push_back(0);
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < data.size() && data[i + run] == byte) ++run;
    i += run;
    for (; run >= kMinRun; run -= std::min<size_t>(run, kMaxRun)) {
      encoded.push_back(byte);
      encoded.push_back(kRunEscape);
      encoded.push_back(static_cast<uint8_t>(std::min<size_t>(run, kMaxRun)));
    }
    encoded.insert(encoded.end(), run, byte);
  }
  return encoded;
}

std::vector<uint8_t> PackMethod10(std::span<const uint8_t> data, const Method10PackOptions& options) {
  const std::vector<uint8_t> bytes = EncodeRuns90(data);
  auto dictionary = std::make_unique<Dictionary>();
  auto index = std::make_unique<EntryIndex>();
  Model model;
  std::vector<uint8_t> stream;
  BitWriter bits(stream);
  for (size_t at = 0; at < bytes.size();) {
    // The longest string that the dictionary holds as it stands before this code.
    int code = LiteralCode(bytes[at]);
    size_t length = 1;
    while (at + length < bytes.size()) {
      const uint16_t child = index->Find(code, bytes[at + length]);
      if (child == 0) break;
      code = child;
      ++length;
    }
    PutCode(bits, model, code);
    if (code > 0) {
      SpellEntry(*dictionary, static_cast<uint16_t>(code), std::span(bytes).subspan(at, length), at);
    }
    const uint16_t slot = AfterCode(model, *dictionary, static_cast<int16_t>(code), bytes[at]);
    if (slot != 0) index->Place(slot, dictionary->Prefix[slot], dictionary->Suffix[slot]);
    at += length;
  }
  if (options.endCode) PutCode(bits, model, 0);
  return stream;
}

}  // namespace kit

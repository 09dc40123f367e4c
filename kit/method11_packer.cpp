/*
 * Packs bytes in two stages: Parse turns the data into literal and match tokens, then PackMethod11
 * counts their symbols, builds a Huffman tree, writes it as pairs of entries and codes the tokens
 * with it. Only literals, match lengths and the end have codes in the tree; a distance is written
 * as a fixed word from kDistanceHighWords and some raw low bits. The number of low bits depends on
 * the position in the text, so Parse and the coding loop must count positions alike, from
 * kStartPosition.
 */
#include "kit/method11_packer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <queue>

#include "kit/bit_writer.h"
#include "meridune/common/method11_format.h"

namespace kit {
namespace {

using namespace meridune::method11;

// 256 literals, the end symbol and the 58 match lengths from 3 to 60.
constexpr unsigned kSymbolCount = 256 + 1 + (kMaxPackedMatch - 2);
constexpr unsigned kHashSize = 1u << 15;
// Bounds the search on repetitive data; a longer match further down the chain is then missed,
// which costs size but not correctness.
constexpr unsigned kChainLimit = 96;

struct Token {
  uint16_t symbol;
  uint16_t distance;  // for matches
};

// The longest match at each position, greedily, within the distance the position can code.
std::vector<Token> Parse(std::span<const uint8_t> data, bool matches) {
  std::vector<Token> tokens;
  std::vector<int32_t> head(kHashSize, -1);
  // Links each position to the one before it with the same hash; -1 ends a chain.
  std::vector<int32_t> previous(data.size(), -1);
  // Reads three bytes, so callers check first that at + 2 lies inside the data.
  auto hashAt = [&](size_t at) {
    return ((data[at] << 10) ^ (data[at + 1] << 5) ^ data[at + 2]) & (kHashSize - 1);
  };
  auto insert = [&](size_t at) {
    if (at + 2 >= data.size()) return;
    const unsigned hash = hashAt(at);
    previous[at] = head[hash];
    head[hash] = static_cast<int32_t>(at);
  };
  size_t pos = 0;
  while (pos < data.size()) {
    unsigned bestLength = 0;
    size_t bestDistance = 0;
    if (matches && pos + 2 < data.size()) {
      // The high part of a distance has 64 values, so 7 low bits reach 64 << 7 = 8192 bytes back
      // and fewer bits reach less.
      const size_t reach = std::min<size_t>({pos, size_t{64} << LowDistanceBits(pos + kStartPosition), kWindowSize});
      const size_t longest = std::min<size_t>(kMaxPackedMatch, data.size() - pos);
      unsigned chain = 0;
      // The chain runs from the nearest position to the farthest, so the first one out of reach
      // ends the search, and among equal lengths the nearest wins.
      for (int32_t at = head[hashAt(pos)]; at >= 0 && pos - at <= reach && chain < kChainLimit;
           at = previous[at], ++chain) {
        // The source may run into the bytes being matched: in "aaaa" position 1 matches position 0
        // for 3 bytes at distance 1.
        unsigned length = 0;
        while (length < longest && data[at + length] == data[pos + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = pos - at;
          if (length == longest) break;
        }
      }
    }
    if (bestLength >= 3) {
      tokens.push_back({static_cast<uint16_t>(bestLength + kMatchLengthBias), static_cast<uint16_t>(bestDistance)});
      // Positions inside the match are entered too, so that later matches can start there.
      for (unsigned i = 0; i < bestLength; ++i) insert(pos + i);
      pos += bestLength;
    } else {
      tokens.push_back({data[pos], 0});
      insert(pos);
      ++pos;
    }
  }
  return tokens;
}

struct TreeNode {
  int child[2] = {-1, -1};  // node indices; a leaf has none
  uint16_t symbol = 0;
};

}  // namespace

std::vector<uint8_t> PackMethod11(std::span<const uint8_t> data, const Method11PackOptions& options) {
  const std::vector<Token> tokens = Parse(data, options.matches);

  std::array<uint64_t, kSymbolCount> frequency{};
  for (const Token& token : tokens) ++frequency[token.symbol];
  // Counted even when endSymbol is false: the tree stays the same and only the final code is left
  // out.
  ++frequency[kEndSymbol];
  // The tree needs two leaves at least: an empty text gets an unused literal beside the end.
  if (std::count_if(frequency.begin(), frequency.end(), [](uint64_t f) { return f > 0; }) < 2) {
    frequency[0] = 1;
  }

  // Huffman: merge the two rarest nodes until one is left; ties go to the older node, so the
  // packing is the same on every run.
  std::vector<TreeNode> nodes;
  using Item = std::pair<uint64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  for (unsigned symbol = 0; symbol < kSymbolCount; ++symbol) {
    if (frequency[symbol] == 0) continue;
    nodes.push_back({{-1, -1}, static_cast<uint16_t>(symbol)});
    queue.push({frequency[symbol], static_cast<int>(nodes.size() - 1)});
  }
  const unsigned leaves = static_cast<unsigned>(queue.size());
  while (queue.size() > 1) {
    const Item a = queue.top();
    queue.pop();
    const Item b = queue.top();
    queue.pop();
    nodes.push_back({{a.second, b.second}, 0});
    queue.push({a.first + b.first, static_cast<int>(nodes.size() - 1)});
  }
  const int root = queue.top().second;

  // Entries in post-order: each pair after its children's, so the root's pair comes last.
  const unsigned entryCount = 2 * (leaves - 1);
  std::vector<uint32_t> entries(entryCount);
  std::array<std::vector<uint8_t>, kSymbolCount> codes;
  unsigned nextPair = 0;
  // Returns what the parent's entry holds: a pair's index, or entryCount + symbol for a leaf,
  // which the decoder tells apart by comparing with entryCount. With two leaves entryCount is 2,
  // so the literal 65 is stored as 67.
  auto serialise = [&](auto& self, int node, std::vector<uint8_t>& path) -> uint32_t {
    const TreeNode& n = nodes[node];
    if (n.child[0] < 0) {
      codes[n.symbol] = path;
      return entryCount + n.symbol;
    }
    uint32_t values[2];
    for (unsigned bit = 0; bit < 2; ++bit) {
      path.push_back(static_cast<uint8_t>(bit));
      values[bit] = self(self, n.child[bit], path);
      path.pop_back();
    }
    // Numbered only after both children have returned; this puts the root at entryCount - 2, where
    // the decoder starts its walk.
    const unsigned pair = nextPair;
    nextPair += 2;
    entries[pair] = values[0];
    entries[pair + 1] = values[1];
    return pair;
  };
  std::vector<uint8_t> path;
  serialise(serialise, root, path);

  const uint32_t largest = *std::max_element(entries.begin(), entries.end());
  const unsigned width = std::max<unsigned>(options.minEntryWidth, std::bit_width(largest));

  std::vector<uint8_t> stream;
  stream.push_back(static_cast<uint8_t>(entryCount));
  stream.push_back(static_cast<uint8_t>(entryCount >> 8));
  stream.push_back(static_cast<uint8_t>(width));
  // Tree entries and codes go through one writer without padding between them, as the decoder
  // keeps the bits left over from the last entry.
  BitWriter bits(stream);
  for (uint32_t entry : entries) bits.Put(entry, width);

  size_t position = 0;
  for (const Token& token : tokens) {
    bits.PutWord(codes[token.symbol]);
    if (token.symbol < kEndSymbol) {
      ++position;
      continue;
    }
    // Taken from the position before the match, as the decoder does. With 7 low bits, distance 300
    // is stored as 299: high part 2, low part 43.
    const unsigned lowBits = LowDistanceBits(position + kStartPosition);
    const unsigned distance = token.distance - 1u;
    for (char c : kDistanceHighWords[distance >> lowBits]) bits.PutBit(c == '1');
    bits.Put(distance & ((1u << lowBits) - 1), lowBits);
    position += token.symbol - kMatchLengthBias;
  }
  if (options.endSymbol) bits.PutWord(codes[kEndSymbol]);
  // One zero byte past the last symbol keeps the decoder's 8-bit peek before a distance inside
  // the stream.
  stream.push_back(0);
  return stream;
}

}  // namespace kit

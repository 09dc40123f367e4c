#include "meridune/common/method11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kit/method11_packer.h"
#include "meridune/common/byte_order.h"
#include "meridune/common/crc16.h"
#include "tests/support/decoder_driver.h"
#include "tests/support/packer_samples.h"

namespace {

using Bytes = std::vector<uint8_t>;

Decoded Decode(const Bytes& stream, size_t piece, size_t room, bool lastChunk = true) {
  return DriveDecoder(kMethod11Calls, stream, piece, room, lastChunk);
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(Crc16, CheckValueAndContinuation) {
  const Bytes digits = Of("123456789");
  EXPECT_EQ(meridune::UpdateCrc16(0, digits), 0xBB3D);
  EXPECT_EQ(meridune::UpdateCrc16(0, {}), 0);
  const uint16_t head = meridune::UpdateCrc16(0, std::span(digits).first(4));
  EXPECT_EQ(meridune::UpdateCrc16(head, std::span(digits).subspan(4)), 0xBB3D);
}

// Streams put together by hand from the format's tables, so that the packer and the decoder cannot
// share one mistake.
struct HandStream {
  const char* name;
  Bytes stream;
  std::string output;
  size_t minRoom;  // a match is copied only into more room than its length
};

const std::vector<HandStream>& HandStreams() {
  static const std::vector<HandStream> streams = {
      // Two 9-bit entries: 258 (end, bit 0) and 67 ('A', bit 1); then the bit 0.
      {"end at once", {0x02, 0x00, 0x09, 0x02, 0x87, 0x00}, "", 1},
      // Entries 67 ('A') and 258 (end); then the bits 0, 0, 1.
      {"two literals", {0x02, 0x00, 0x09, 0x43, 0x04, 0x12}, "AA", 1},
      // Four entries: pair 0 = 'A', end; root pair = match of 7, pair 0. Then 'A' (bits 1 0), the
      // match (0) with h = 0 ("000") and no low bits: distance 1; then the end (1 1).
      {"overlapping matches", {0x04, 0x00, 0x09, 0x45, 0x08, 0x26, 0x04, 0x10, 0x0C, 0x00}, "AAAAAAAA", 8},
      // Two 10-bit entries: 259 (match of 3, bit 0) and 258 (end, bit 1). The match comes first,
      // h = 0 and no low bits at position 60: distance 1 reaches into the blanks before the start.
      {"match into the blanks", {0x02, 0x00, 0x0A, 0x03, 0x09, 0x04, 0x01, 0x00}, "   ", 4},
      // Four 10-bit entries: 69 ('A'), 260 (end); root pair 261 (match of 3), 0. Then 'A' (1 0),
      // the match (0), h = 0 (000), the end (1 1): the last byte holds the match, so the 8-bit
      // peek before its distance reaches past the stream.
      {"peek past the end", {0x04, 0x00, 0x0A, 0x45, 0x10, 0x54, 0x10, 0x00, 0xC1}, "AAAA", 4},
  };
  return streams;
}

TEST(Method11, HandStreamsAtEverySplitAndRoom) {
  for (const HandStream& hand : HandStreams()) {
    for (size_t piece = 1; piece <= hand.stream.size(); ++piece) {
      for (size_t room = hand.minRoom; room <= hand.output.size() + 1; ++room) {
        const Decoded decoded = Decode(hand.stream, piece, room);
        EXPECT_TRUE(decoded.finished && decoded.endSeen) << hand.name << " piece " << piece << " room " << room;
        EXPECT_EQ(Text(decoded.output), hand.output) << hand.name << " piece " << piece << " room " << room;
      }
    }
  }
}

TEST(Method11, StreamsThatNoPackerWritesFinishWithNothing) {
  struct Case {
    const char* name;
    Bytes stream;
  };
  const std::vector<Case> cases = {
      {"EntryCount 630", {0x76, 0x02, 0x09, 0xFF, 0xFF}},
      {"EntryCount 0", {0x00, 0x00, 0x09, 0xFF}},
      {"EntryCount 1", {0x01, 0x00, 0x09, 0xFF, 0xFF}},
      {"EntryWidth 0", {0x02, 0x00, 0x00, 0xFF, 0xFF}},
      {"EntryWidth 17", {0x02, 0x00, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      // Entries 1 (a pair past the table) and 258.
      {"inner value EntryCount - 1", {0x02, 0x00, 0x09, 0x01, 0x04, 0x02, 0x00}},
      // Entries 512 (symbol 510, a match of 256) and 258: a match that no room could take.
      {"symbol 510", {0x02, 0x00, 0x0A, 0x00, 0x0A, 0x04, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    for (size_t room : {1, 300}) {
      const Decoded decoded = Decode(c.stream, 0, room);
      EXPECT_TRUE(decoded.finished) << c.name;
      EXPECT_FALSE(decoded.endSeen) << c.name;
      EXPECT_TRUE(decoded.output.empty()) << c.name;
    }
  }
}

TEST(Method11, MatchWaitsForMoreRoomThanItsLength) {
  const Bytes& stream = HandStreams()[2].stream;  // 'A', then a match of 7
  auto workspace = std::make_unique<meridune::Method11Workspace>();
  meridune::InitMethod11(*workspace);
  Bytes out(7);
  uint16_t in = static_cast<uint16_t>(stream.size());
  uint16_t produced = 7;
  ASSERT_EQ(meridune::DecodeMethod11(stream.data(), in, out.data(), produced, *workspace, 1), 0);
  EXPECT_EQ(produced, 1);  // room 6 is left: the match is pending
  size_t at = in;
  in = static_cast<uint16_t>(stream.size() - at);
  produced = 7;
  EXPECT_EQ(meridune::DecodeMethod11(stream.data() + at, in, out.data(), produced, *workspace, 1), 0);
  EXPECT_EQ(produced, 0);
  at += in;
  Bytes room(8);
  in = static_cast<uint16_t>(stream.size() - at);
  produced = 8;
  EXPECT_EQ(meridune::DecodeMethod11(stream.data() + at, in, room.data(), produced, *workspace, 1), 1);
  EXPECT_EQ(Text(Bytes(room.begin(), room.begin() + produced)), "AAAAAAA");
}

// The stream cut inside a match's distance: without lastChunk the decoder waits for input; with
// it the distance would have to be made of the zeros read past the end, and the stream is finished
// there (were those zeros used, every further match would need more of them, without end).
TEST(Method11, InputRunningOutSuspendsOrFinishes) {
  const Bytes cut(HandStreams()[2].stream.begin(), HandStreams()[2].stream.begin() + 8);
  const Decoded waiting = Decode(cut, 0, 100, false);
  EXPECT_FALSE(waiting.finished);
  EXPECT_EQ(Text(waiting.output), "A");
  const Decoded ended = Decode(cut, 0, 100, true);
  EXPECT_TRUE(ended.finished);
  EXPECT_FALSE(ended.endSeen);
  EXPECT_EQ(Text(ended.output), "A");
  const Bytes inHeader(HandStreams()[2].stream.begin(), HandStreams()[2].stream.begin() + 5);
  EXPECT_FALSE(Decode(inHeader, 0, 100, false).finished);
  EXPECT_TRUE(Decode(inHeader, 0, 100, true).finished);
}

TEST(Method11, DistancePeekPastTheEndNeedsLastChunk) {
  const Bytes& stream = HandStreams()[4].stream;
  const Decoded waiting = Decode(stream, 0, 100, false);
  EXPECT_FALSE(waiting.finished);
  EXPECT_EQ(Text(waiting.output), "A");
}

Bytes Corpus(unsigned seed, size_t size) { return MixedCorpus(seed, size); }

TEST(Method11, SameBytesForAnySplitOfTheInput) {
  const Bytes data = Corpus(1, 3000);
  const Bytes stream = kit::PackMethod11(data);
  ASSERT_EQ(Decode(stream, 0, 16384).output, data);
  for (size_t piece = 1; piece <= stream.size(); ++piece) {
    ASSERT_EQ(Decode(stream, piece, 16384).output, data) << "piece " << piece;
  }
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    ASSERT_EQ(DecodeInTwoPieces(kMethod11Calls, stream, cut), data) << "cut " << cut;
  }
}

TEST(Method11, SameBytesForAnyOutputRoom) {
  const Bytes data = Corpus(2, 3000);
  kit::Method11PackOptions literalsOnly;
  literalsOnly.matches = false;
  const Bytes literals = kit::PackMethod11(data, literalsOnly);
  for (size_t room = 1; room <= 600; ++room) {
    ASSERT_EQ(Decode(literals, 0, room).output, data) << "room " << room;
  }
  // Matches here are at most 60 bytes long.
  const Bytes stream = kit::PackMethod11(data);
  for (size_t room = kit::kMaxPackedMatch + 1; room <= 700; ++room) {
    ASSERT_EQ(Decode(stream, 0, room).output, data) << "room " << room;
  }
  for (size_t room : {1000, 2047, 4096, 8191, 8192, 8193, 16384}) {
    ASSERT_EQ(Decode(stream, 0, room).output, data) << "room " << room;
  }
  const Decoded trickle = Decode(stream, 1, kit::kMaxPackedMatch + 1);
  EXPECT_EQ(trickle.output, data);
  EXPECT_TRUE(trickle.endSeen);
}

// Past 8192 bytes matches reach back across calls into the history window, up to its oldest byte.
TEST(Method11, FarMatchesAcrossCalls) {
  Bytes data = Corpus(3, 8192);
  const Bytes head(data.begin(), data.begin() + 200);
  data.insert(data.end(), head.begin(), head.end());
  const Bytes more = Corpus(4, 70000);
  data.insert(data.end(), more.begin(), more.end());
  const Bytes stream = kit::PackMethod11(data);
  for (size_t room : {8192, 8191, 1000, 16384}) {
    EXPECT_EQ(Decode(stream, 16384, room).output, data) << "room " << room;
  }
  EXPECT_EQ(Decode(stream, 7, 8192).output, data);
}

TEST(Method11, WideTreeEntriesSpanThreeBytes) {
  const Bytes data = Corpus(5, 2000);
  for (uint8_t width : {11, 13, 16}) {
    kit::Method11PackOptions options;
    options.minEntryWidth = width;
    const Bytes stream = kit::PackMethod11(data, options);
    ASSERT_EQ(stream[2], width);
    for (size_t piece : {1, 2, 3, 0}) {
      EXPECT_EQ(Decode(stream, piece, 700).output, data) << "width " << int(width) << " piece " << piece;
    }
  }
}

// The decoder written as plainly as it can be: the whole stream at once, one bit at a time
// through the tree and through the distance code's words, every byte of a match copied from the
// whole output with the blanks before it. Input that runs out ends it.
Bytes PlainDecode(const Bytes& stream) {
  PlainBits bits(stream);
  Bytes output;
  unsigned count = 0, width = 0;
  if (!bits(16, count) || count > 629 || count < 2 || !bits(8, width) || width == 0 || width > 16) return output;
  std::vector<unsigned> tree(count);
  for (unsigned& entry : tree) {
    if (!bits(width, entry)) return output;
    if ((entry < count && entry >= count - 1) || (entry >= count && entry - count >= 510)) return output;
  }
  Bytes history(8192, ' ');
  for (;;) {
    unsigned node = count - 2, step = 0;
    while (true) {
      if (!bits(1, step)) return output;
      const unsigned entry = tree[node + step];
      if (entry >= count) {
        node = entry - count;
        break;
      }
      node = entry;
    }
    const unsigned symbol = node;
    if (symbol < 256) {
      history.push_back(static_cast<uint8_t>(symbol));
      output.push_back(static_cast<uint8_t>(symbol));
      continue;
    }
    if (symbol == 256) return output;
    std::string word;
    const auto& words = meridune::method11::kDistanceHighWords;
    const std::string_view* found = words.end();
    while (found == words.end()) {
      if (!bits(1, step)) return output;
      word += step ? '1' : '0';
      found = std::find(words.begin(), words.end(), word);
    }
    const unsigned high = static_cast<unsigned>(found - words.begin());
    const unsigned lowBits = meridune::method11::LowDistanceBits(60 + static_cast<uint32_t>(output.size()));
    unsigned low = 0;
    if (!bits(lowBits, low)) return output;
    const size_t distance = (high << lowBits) + low + 1;
    for (unsigned i = 0; i < symbol - 254; ++i) {
      const uint8_t byte = history[history.size() - distance];
      history.push_back(byte);
      output.push_back(byte);
    }
  }
}

// Packed streams with bytes changed after their header, and the pieces and rooms that keep the
// fast loop busy or keep it out: both paths give the plain decoder's bytes.
TEST(Method11, AnyStreamDecodesAsThePlainWalk) {
  std::mt19937 random(9);
  const Bytes packed = kit::PackMethod11(Corpus(10, 8000));
  const size_t header = 3 + (meridune::ReadU16(packed, 0) * packed[2] + 7) / 8;
  for (int round = 0; round < 100; ++round) {
    Bytes stream = packed;
    if (round > 0) {
      for (int i = 0; i < 1 + round % 4; ++i) {
        stream[header + random() % (stream.size() - header)] ^= static_cast<uint8_t>(1 + random() % 255);
      }
    }
    const Bytes plain = PlainDecode(stream);
    if (round == 0) ASSERT_EQ(plain, Corpus(10, 8000));
    for (auto [piece, room] : {std::pair<size_t, size_t>{16384, 16384}, {0, 65535}, {1, 300}, {5, 4096}}) {
      ASSERT_EQ(Decode(stream, piece, room).output, plain) << "round " << round << " piece " << piece << " room " << room;
    }
  }
}

TEST(Method11, FinishedStreamStaysFinished) {
  const Bytes& stream = HandStreams()[1].stream;
  auto workspace = std::make_unique<meridune::Method11Workspace>();
  meridune::InitMethod11(*workspace);
  Bytes out(10);
  uint16_t in = static_cast<uint16_t>(stream.size());
  uint16_t produced = 10;
  ASSERT_EQ(meridune::DecodeMethod11(stream.data(), in, out.data(), produced, *workspace, 0), 1);
  in = static_cast<uint16_t>(stream.size());
  produced = 10;
  EXPECT_EQ(meridune::DecodeMethod11(stream.data(), in, out.data(), produced, *workspace, 0), 1);
  EXPECT_EQ(in, 0);
  EXPECT_EQ(produced, 0);
}

}  // namespace

/*
 * Checks the method 10 decoder against outputs worked out by hand, against data the packer packed,
 * and against a slow reference decoder that takes the whole stream at once. Streams are fed in
 * pieces and into output rooms of many sizes, since the decoder has to stop and resume anywhere
 * without changing a byte. The hand-made streams also prove the reference, which then supplies the
 * expected output for random and damaged streams. A workspace carries the state from call to call
 * and is initialised before a new stream.
 */
#include "meridune/library/method10.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kit/bit_writer.h"
#include "kit/method10_packer.h"
#include "meridune/library/decoder_workspace.h"
#include "tests/support/decoder_driver.h"
#include "tests/support/packer_samples.h"

namespace {

using Bytes = std::vector<uint8_t>;

Decoded Decode(const Bytes& stream, size_t piece, size_t room, bool lastChunk = true) {
  return DriveDecoder(kMethod10Calls, stream, piece, room, lastChunk);
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The decoder written as plainly as it can be: the whole stream at once, one bit at a time, the
// string pushed last byte first and popped through the run-length stage. It keeps its own counters
// and notes which of the dictionary's situations the stream reached.
struct Plain {
  Bytes output;
  // Set by code 0 alone; a stream that runs out of bits or meets a broken chain leaves it false.
  bool endSeen = false;
  bool reachedMode0 = false;
  bool backToMode1 = false;
  bool replaced = false;
};

Plain PlainDecode(const Bytes& stream) {
  Plain result;
  PlainBits bits(stream);
  // Entries are numbered 1 to 7935, and slot 0 stays unused because code 0 ends the stream. The
  // ring notes for the last 500 codes whether each was an entry.
  std::vector<int> prefix(7936), suffix(7936), use(7936), ring(500);
  unsigned width = 1, limit = 2, mode = 1, total = 0, cursor = 1, dictCodes = 0, ringAt = 0;
  // Code 0 leaves the loop and is never stored here, so 0 marks that no code has been read yet.
  int previous = 0;
  bool escape = false;
  uint8_t runByte = 0;
  for (;;) {
    unsigned flag = 1, value = 0;
    if (mode == 1 && !bits(1, flag)) break;
    if (!bits(flag ? width : 8, value)) break;
    // A literal byte b becomes -1 - b and an entry keeps its number, so the sign tells them apart.
    // Mode 0 has no flag bit and shifts the value down by 256: 190 gives -66, the letter A, 256
    // gives the end code and 257 gives entry 1.
    const int code = mode == 0 ? static_cast<int>(value) - 256 : flag ? static_cast<int>(value) : -1 - static_cast<int>(value);
    if (code == 0) {
      result.endSeen = true;
      break;
    }
    std::vector<uint8_t> string;  // last byte first
    if (code > static_cast<int>(total)) {
      string.push_back(0xFF);
    } else {
      int at = code;
      bool damaged = false;
      // Follows the prefixes down to a literal. A prefix may name an entry not made yet or lead
      // back to itself, so the walk gives up above the total or at 7935 bytes. Output from earlier
      // codes stays.
      while (at > 0 && !damaged) {
        damaged = at > static_cast<int>(total) || string.size() >= 7935;
        if (damaged) break;
        use[at] = 4;
        string.push_back(static_cast<uint8_t>(suffix[at]));
        at = prefix[at];
      }
      if (damaged || at == 0) break;
      string.push_back(static_cast<uint8_t>(-1 - at));
    }
    // Taken before the string is emptied, because it becomes the last byte of the new entry below.
    const uint8_t first = string.back();
    while (!string.empty()) {
      const uint8_t byte = string.back();
      string.pop_back();
      // The escape outlives a code, so the count may be the first byte of the next string. The
      // count includes the byte already written: A 90 05 adds four more for AAAAA. A count of 0
      // means a real 0x90, which does not become the byte to repeat.
      if (escape) {
        escape = false;
        if (byte == 0) result.output.push_back(0x90);
        for (int i = 1; i < byte; ++i) result.output.push_back(runByte);
      } else if (byte == 0x90) {
        escape = true;
      } else {
        result.output.push_back(byte);
        runByte = byte;
      }
    }
    // The first code has no predecessor, so it makes no entry and is not counted in the ring.
    if (previous != 0) {
      if (ring[ringAt] == 1) --dictCodes;
      ring[ringAt] = code > 0;
      if (code > 0) ++dictCodes;
      ringAt = (ringAt + 1) % 500;
      // The ring starts out all zero, so mode 0 needs at least 375 entry codes among the last 500.
      const unsigned newMode = dictCodes < 375 ? 1 : 0;
      if (newMode != mode) {
        result.reachedMode0 |= newMode == 0;
        result.backToMode1 |= newMode == 1;
        mode = newMode;
        // Mode 0 gives 256 values to literals, so the same width reaches fewer entries: the limit
        // for 10 bits is 1024 in mode 1 and 768 in mode 0.
        limit = mode ? 1u << width : (1u << width) - 256;
      }
      unsigned slot;
      if (total < 7935) {
        slot = ++total;
        // The width grows in time for the next code to name the new entry: at entry 2, one bit
        // becomes two. Thirteen bits reach all 7935 entries in either mode, as 8192 - 256 is 7936.
        if (total >= limit) {
          ++width;
          limit = mode ? 1u << width : (1u << width) - 256;
        }
      } else {
        result.replaced = true;
        int best = 257;
        unsigned at = cursor;
        slot = cursor;
        // Starts behind the cursor and picks the first entry with the lowest count, lowering the
        // counts it passes. It stops where a count falls from 1 to 0, or after a full round; a
        // count already at 0 wraps to 255.
        do {
          at = at == 7935 ? 1 : at + 1;
          if (use[at] < best) {
            best = use[at];
            slot = at;
          }
          use[at] = use[at] == 0 ? 255 : use[at] - 1;
        } while (use[at] != 0 && at != cursor);
        cursor = at;
      }
      // The new entry is the previous code's string plus the first byte of this one: after A and
      // then B, entry 1 is AB.
      prefix[slot] = previous;
      suffix[slot] = first;
      use[slot] = 2;
    }
    previous = code;
  }
  return result;
}

int Lit(uint8_t byte) { return -1 - byte; }

// Codes written by hand in flag mode 1 (so fewer than 375 of them): a literal is -1 - byte, an
// entry its number, 0 the end. The code width follows the entry total as the format says.
Bytes HandCodes(std::initializer_list<int> codes) {
  Bytes stream;
  kit::BitWriter bits(stream);
  unsigned width = 1, limit = 2, total = 0;
  bool first = true;
  for (int code : codes) {
    // The end code takes flag 1 too, since it is written in the width of an entry number.
    bits.PutBit(code >= 0);
    if (code < 0) {
      bits.Put(static_cast<uint32_t>(-1 - code), 8);
    } else {
      bits.Put(static_cast<uint32_t>(code), width);
    }
    // Counted after the code is written, because the decoder makes the entry only once it has read
    // that code. After the third code the total is 2 and the width goes from 1 to 2.
    if (!first && ++total >= limit) {
      ++width;
      limit *= 2;
    }
    first = false;
  }
  return stream;
}

struct HandCase {
  const char* name;
  Bytes stream;
  std::string output;
  bool endSeen;
};

const std::vector<HandCase>& HandCases() {
  static const std::vector<HandCase> cases = {
      {"end code alone", {0x01}, "", true},
      {"one literal", {0x82, 0x02}, "A", true},
      {"a run of five", {0x82, 0x40, 0x2A, 0x08}, "AAAAA", true},
      {"run count 0", HandCodes({Lit('A'), Lit(0x90), Lit(0x00), 0}), "A\x90", true},
      {"run count 1", HandCodes({Lit('A'), Lit(0x90), Lit(0x01), 0}), "A", true},
      {"a run after 90 00 repeats the byte before", HandCodes({Lit('A'), Lit(0x90), Lit(0), Lit(0x90), Lit(3), 0}),
       "A\x90" "AA", true},
      {"two runs in a row", HandCodes({Lit('A'), Lit(0x90), Lit(3), Lit(0x90), Lit(3), 0}), "AAAAA", true},
      {"a run before any byte repeats zeros", HandCodes({Lit(0x90), Lit(3), 0}), std::string(2, '\0'), true},
      // Entry 1 is A 90: its 0x90 takes its count from the next code's string.
      {"count from the next code", HandCodes({Lit('A'), Lit(0x90), Lit(0x00), 1, Lit(3), 0}), "A\x90" "AAA", true},
      // Entries AB, BC, CD, DA, ABB, BCC, CDD, DAA: the width grows at entries 2, 4 and 8.
      {"width growth", HandCodes({Lit('A'), Lit('B'), Lit('C'), Lit('D'), 1, 2, 3, 4, 5, 6, 7, 8, 0}),
       "ABCDABBCCDDAABBBCCCDDDAA", true},
      {"an entry not made yet is FF", HandCodes({Lit('A'), 1, 1, 0}), "A\xFF" "A\xFF", true},
      // The first code makes no entry, so entry 1 is (1, B): its own prefix.
      {"a cyclic chain ends the stream", HandCodes({1, Lit('B'), 1, Lit('C'), 0}), "\xFF" "B", false},
      // Code 7 above the total of 4 becomes the prefix of entry 6.
      {"a chain to an entry not made yet ends the stream",
       HandCodes({Lit('A'), Lit('B'), Lit('C'), Lit('D'), Lit('E'), 7, Lit('F'), 6, Lit('G'), 0}), "ABCDE\xFF" "F",
       false},
  };
  return cases;
}

TEST(Method10, HandStreamsAtEverySplitAndRoom) {
  for (const HandCase& hand : HandCases()) {
    EXPECT_EQ(Text(PlainDecode(hand.stream).output), hand.output) << hand.name;
    for (size_t piece = 1; piece <= hand.stream.size(); ++piece) {
      // One more than the output length gives a room that is never filled, and lets a case with
      // empty output run once.
      for (size_t room = 1; room <= hand.output.size() + 1; ++room) {
        const Decoded decoded = Decode(hand.stream, piece, room);
        EXPECT_TRUE(decoded.finished) << hand.name << " piece " << piece << " room " << room;
        EXPECT_EQ(decoded.endSeen, hand.endSeen) << hand.name << " piece " << piece << " room " << room;
        EXPECT_EQ(Text(decoded.output), hand.output) << hand.name << " piece " << piece << " room " << room;
      }
    }
  }
}

// In the second vector the literal takes nine bits, then flag 1 and a single 0 bit end the stream.
// In the third the total has reached 2, so the end code takes two bits.
TEST(Method10, HandCodesWriteTheFormatsOwnVectors) {
  EXPECT_EQ(HandCodes({0}), Bytes({0x01}));
  EXPECT_EQ(HandCodes({Lit('A'), 0}), Bytes({0x82, 0x02}));
  EXPECT_EQ(HandCodes({Lit('A'), Lit(0x90), Lit(5), 0}), Bytes({0x82, 0x40, 0x2A, 0x08}));
}

TEST(Method10, EndCodeCountsAllInputAsConsumed) {
  Bytes stream = {0x82, 0x02};
  stream.insert(stream.end(), {0xAA, 0xBB, 0xCC});
  auto workspace = std::make_unique<meridune::Method10Workspace>();
  meridune::InitMethod10(*workspace);
  Bytes out(10);
  uint16_t in = 5;
  uint16_t produced = 10;
  // The two counts go in as input length and output room and come back as bytes consumed and
  // written. The codes fill only two bytes, yet all five count as consumed.
  EXPECT_EQ(meridune::DecodeMethod10(stream.data(), in, out.data(), produced, *workspace, 0), 1);
  EXPECT_EQ(in, 5);
  EXPECT_EQ(produced, 1);
  // Finished stays finished.
  in = 5;
  produced = 10;
  // The workspace remembers the end, so the same bytes are not decoded again.
  EXPECT_EQ(meridune::DecodeMethod10(stream.data(), in, out.data(), produced, *workspace, 0), 1);
  EXPECT_EQ(in, 0);
  EXPECT_EQ(produced, 0);
}

TEST(Method10, InputRunningOutSuspendsOrFinishes) {
  const Bytes stream = HandCodes({Lit('A'), Lit('B'), Lit('C'), 0});
  // The stream is 30 bits in four bytes with the end code in the last, so no cut keeps the end. A
  // cut at 3 leaves A, B and six bits of C.
  for (size_t cut = 0; cut < stream.size(); ++cut) {
    const Bytes head(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
    const Decoded waiting = Decode(head, 0, 100, false);
    EXPECT_FALSE(waiting.finished) << cut;
    EXPECT_EQ(waiting.consumed, cut) << cut;  // the bits of a code begun are kept in the workspace
    const Decoded ended = Decode(head, 0, 100, true);
    EXPECT_TRUE(ended.finished) << cut;
    EXPECT_FALSE(ended.endSeen) << cut;
    EXPECT_EQ(ended.output, waiting.output) << cut;
  }
}

TEST(Method10, NoRoomReturnsAtOnce) {
  const Bytes& stream = HandCases()[1].stream;
  auto workspace = std::make_unique<meridune::Method10Workspace>();
  meridune::InitMethod10(*workspace);
  uint8_t out = 0;
  uint16_t in = static_cast<uint16_t>(stream.size());
  uint16_t produced = 0;
  // Without room the call returns 0 even for the last chunk, and takes no input, so nothing is
  // lost.
  EXPECT_EQ(meridune::DecodeMethod10(stream.data(), in, &out, produced, *workspace, 1), 0);
  EXPECT_EQ(in, 0);
  EXPECT_EQ(produced, 0);
}

// Long runs, and blanks turned into the run escape 0x90, so that escapes fall everywhere in the
// strings.
Bytes Corpus(unsigned seed, size_t size) {
  Bytes data = MixedCorpus(seed, size, 300);
  // A run cannot repeat 0x90, so each one in the data needs its own pair 90 00.
  for (uint8_t& b : data) b = b == ' ' ? 0x90 : b;
  return data;
}

TEST(Method10, SameBytesForAnySplitOfTheInput) {
  const Bytes data = Corpus(1, 3000);
  const Bytes stream = kit::PackMethod10(data);
  for (size_t piece = 1; piece <= stream.size(); ++piece) {
    ASSERT_EQ(Decode(stream, piece, 16384).output, data) << "piece " << piece;
  }
  // The bounds include an empty first piece and an empty second one.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    ASSERT_EQ(DecodeInTwoPieces(kMethod10Calls, stream, cut), data) << "cut " << cut;
  }
}

TEST(Method10, SameBytesForAnyOutputRoom) {
  const Bytes data = Corpus(2, 3000);
  const Bytes stream = kit::PackMethod10(data);
  for (size_t room = 1; room <= 700; ++room) {
    ASSERT_EQ(Decode(stream, 0, room).output, data) << "room " << room;
  }
  const Decoded trickle = Decode(stream, 1, 1);
  EXPECT_EQ(trickle.output, data);
  EXPECT_TRUE(trickle.endSeen);
}

// Long noise fills the dictionary and starts the replacement; long repetitive text then makes
// nearly every code an entry (flag mode 0), and noise again brings the flags back.
TEST(Method10, FullDictionaryAndBothModeSwitches) {
  std::mt19937 random(3);
  Bytes data;
  // Each code after the first makes an entry until the table is full, and noise rarely repeats
  // long strings, so this passes 7935 entries early.
  for (int i = 0; i < 70000; ++i) data.push_back(static_cast<uint8_t>(random()));
  const Bytes text = Corpus(4, 40000);
  for (int i = 0; i < 8; ++i) data.insert(data.end(), text.begin(), text.end());
  for (int i = 0; i < 70000; ++i) data.push_back(static_cast<uint8_t>(random()));
  const Bytes stream = kit::PackMethod10(data);
  const Plain plain = PlainDecode(stream);
  // These three guard the test data: without them the comparison could pass without reaching
  // replacement or either switch.
  EXPECT_TRUE(plain.replaced);
  EXPECT_TRUE(plain.reachedMode0);
  EXPECT_TRUE(plain.backToMode1);
  EXPECT_EQ(plain.output, data);
  for (auto [piece, room] : {std::pair<size_t, size_t>{16384, 16384}, {7, 16384}, {16384, 1}, {1000, 999}}) {
    const Decoded decoded = Decode(stream, piece, room);
    EXPECT_TRUE(decoded.endSeen);
    EXPECT_EQ(decoded.output, data) << "piece " << piece << " room " << room;
  }
}

// Streams no packer writes decode as the plain walk decodes them, whatever the pieces and room:
// the fast loop (plenty of input and room) and the careful path (none) alike.
TEST(Method10, AnyStreamDecodesAsThePlainWalk) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    // The first 200 rounds use 1 to 64 bytes, the rest up to 3000. The fixed seed repeats the same
    // streams on each run.
    Bytes stream(1 + random() % (round < 200 ? 64 : 3000));
    for (uint8_t& b : stream) b = static_cast<uint8_t>(random());
    const Plain plain = PlainDecode(stream);
    for (auto [piece, room] : {std::pair<size_t, size_t>{0, 16384}, {1, 1}, {3, 7}, {16384, 16384}}) {
      const Decoded decoded = Decode(stream, piece, room);
      ASSERT_TRUE(decoded.finished) << round;
      ASSERT_EQ(decoded.output, plain.output) << "round " << round << " piece " << piece << " room " << room;
      ASSERT_EQ(decoded.endSeen, plain.endSeen) << round;
    }
  }
}

TEST(Method10, DamagedPackedStreamsEnd) {
  const Bytes data = Corpus(6, 5000);
  const Bytes stream = kit::PackMethod10(data);
  kit::Method10PackOptions noEnd;
  noEnd.endCode = false;
  // Without an end code the decoder finishes because its input does, with the output whole.
  const Decoded unended = Decode(kit::PackMethod10(data, noEnd), 100, 1000);
  EXPECT_TRUE(unended.finished);
  EXPECT_FALSE(unended.endSeen);
  EXPECT_EQ(unended.output, data);
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    Bytes damaged = stream;
    // The mask is 1 to 255, never 0, so the chosen byte does change.
    damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
    const Bytes plain = PlainDecode(damaged).output;
    for (auto [piece, room] : {std::pair<size_t, size_t>{512, 300}, {16384, 16384}, {1, 1}}) {
      const Decoded decoded = Decode(damaged, piece, room);
      EXPECT_TRUE(decoded.finished);
      EXPECT_EQ(decoded.output, plain) << "round " << round << " piece " << piece << " room " << room;
    }
  }
}

// A workspace reused for a new stream decodes it as a fresh one does; the member copy's one record
// serves both methods in turn.
TEST(Method10, WorkspacesServeStreamAfterStream) {
  const Bytes first = kit::PackMethod10(Corpus(8, 20000));
  const Bytes second = kit::PackMethod10(Corpus(9, 20000));
  auto shared = std::make_unique<meridune::DecoderWorkspace>();
  Bytes out(16384);
  auto run = [&](meridune::Method10Workspace& ws, const Bytes& stream) {
    meridune::InitMethod10(ws);
    Bytes got;
    size_t at = 0;
    for (int done = 0; !done;) {
      uint16_t in = static_cast<uint16_t>(std::min<size_t>(16384, stream.size() - at));
      uint16_t produced = 16384;
      // The last-piece argument is worked out before the call, while the count still holds the
      // length offered. Afterwards it holds what was consumed, and the rest is offered again.
      done = meridune::DecodeMethod10(stream.data() + at, in, out.data(), produced, ws, at + in == stream.size());
      got.insert(got.end(), out.begin(), out.begin() + produced);
      at += in;
    }
    return got;
  };
  const Bytes expected = Decode(second, 0, 16384).output;
  EXPECT_EQ(run(shared->emplace<meridune::Method10Workspace>(), first), Decode(first, 0, 16384).output);
  // Method 11 takes over the record in between, so the second stream cannot rely on anything left
  // from the first.
  meridune::InitMethod11(shared->emplace<meridune::Method11Workspace>());
  EXPECT_EQ(run(shared->emplace<meridune::Method10Workspace>(), second), expected);
  auto reused = std::make_unique<meridune::Method10Workspace>();
  run(*reused, first);
  // This workspace is not made anew, so InitMethod10 alone has to clear what the first stream
  // left.
  EXPECT_EQ(run(*reused, second), expected);
}

}  // namespace

// Drives a resumable decoder (method 10 or 11) as its callers do: the unconsumed rest of each
// input piece again with fresh room, the next piece once a piece is used up.
//
//   #include "tests/support/decoder_driver.h"
//   Decoded d = DriveDecoder(kMethod10Calls, stream, /*piece*/ 7, /*room*/ 1);
//
// Pieces of `piece` bytes (0: the whole stream at once) and `room` bytes of room per call;
// lastChunk goes with the final piece when `lastChunk` is set. A decoder that reports more than
// it was handed aborts the test program.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "meridune/library/method10.h"
#include "meridune/common/method11.h"

template <typename Workspace>
struct DecoderCalls {
  void (*init)(Workspace&);
  int (*decode)(const uint8_t*, uint16_t&, uint8_t*, uint16_t&, Workspace&, uint8_t);
  bool (*sawEnd)(const Workspace&);
};

inline constexpr DecoderCalls<meridune::Method10Workspace> kMethod10Calls = {
    meridune::InitMethod10, meridune::DecodeMethod10, meridune::Method10SawEnd};
inline constexpr DecoderCalls<meridune::Method11Workspace> kMethod11Calls = {
    meridune::InitMethod11, meridune::DecodeMethod11, meridune::Method11SawEnd};

struct Decoded {
  std::vector<uint8_t> output;
  bool finished = false;
  bool endSeen = false;
  size_t consumed = 0;
};

template <typename Workspace>
Decoded DriveDecoder(const DecoderCalls<Workspace>& calls, const uint8_t* data, size_t size,
                     size_t piece, size_t room, bool lastChunk = true, size_t maxOutput = 1u << 24) {
  auto workspace = std::make_unique<Workspace>();
  calls.init(*workspace);
  Decoded result;
  if (piece == 0) piece = std::max<size_t>(size, 1);
  size_t start = 0;
  size_t end = std::min(piece, size);
  std::vector<uint8_t> out(room);
  for (int idle = 0; !result.finished && idle < 3 && result.output.size() < maxOutput;) {
    const bool last = end == size;
    uint16_t in = static_cast<uint16_t>(end - start);
    uint16_t produced = static_cast<uint16_t>(room);
    result.finished = calls.decode(data + start, in, out.data(), produced, *workspace, last && lastChunk) == 1;
    if (in > end - start || produced > room) std::abort();
    result.output.insert(result.output.end(), out.begin(), out.begin() + produced);
    start += in;
    if (start == end && !last) end = std::min(end + piece, size);
    idle = (in == 0 && produced == 0) ? idle + 1 : 0;
  }
  result.endSeen = calls.sawEnd(*workspace);
  result.consumed = start;
  return result;
}

template <typename Workspace>
Decoded DriveDecoder(const DecoderCalls<Workspace>& calls, const std::vector<uint8_t>& stream,
                     size_t piece, size_t room, bool lastChunk = true) {
  return DriveDecoder(calls, stream.data(), stream.size(), piece, room, lastChunk);
}

// The stream in two pieces cut at `cut` (the second with lastChunk), each handed again until used.
template <typename Workspace>
std::vector<uint8_t> DecodeInTwoPieces(const DecoderCalls<Workspace>& calls, const std::vector<uint8_t>& stream,
                                       size_t cut, size_t room = 16384) {
  auto workspace = std::make_unique<Workspace>();
  calls.init(*workspace);
  std::vector<uint8_t> got;
  std::vector<uint8_t> out(room);
  size_t at = 0;
  for (int call = 0; call < 64; ++call) {
    const size_t end = at < cut ? cut : stream.size();
    uint16_t in = static_cast<uint16_t>(end - at);
    uint16_t produced = static_cast<uint16_t>(room);
    const int done = calls.decode(stream.data() + at, in, out.data(), produced, *workspace, end == stream.size());
    got.insert(got.end(), out.begin(), out.begin() + produced);
    at += in;
    if (done) break;
  }
  return got;
}

// A stream's bits one at a time, LSB first, for the tests' plain reference decoders. False once
// the stream has no more bits.
class PlainBits {
 public:
  explicit PlainBits(const std::vector<uint8_t>& stream) : stream_(stream) {}
  bool operator()(unsigned count, unsigned& value) {
    value = 0;
    for (unsigned i = 0; i < count; ++i, ++bit_) {
      if (bit_ / 8 >= stream_.size()) return false;
      value |= ((stream_[bit_ / 8] >> (bit_ % 8)) & 1u) << i;
    }
    return true;
  }

 private:
  const std::vector<uint8_t>& stream_;
  size_t bit_ = 0;
};

/*
 * Packs samples with method 11 and requires the same bytes back from the project's decoder and,
 * where installed, from unar. Unpack feeds the decoder in blocks, so streams and outputs longer
 * than one buffer are covered as well. A further test compares sizes with and without matches,
 * since a packer that found no matches would still pass the round trips.
 */
#include "kit/method11_packer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "meridune/common/byte_order.h"
#include "meridune/common/crc16.h"
#include "meridune/common/method11.h"
#include "tests/support/arc_archive.h"
#include "tests/support/packer_samples.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Unpack(const Bytes& stream, size_t expected) {
  // The workspace is set up once and then carries the decoder's state from call to call.
  auto workspace = std::make_unique<meridune::Method11Workspace>();
  meridune::InitMethod11(*workspace);
  Bytes output;
  Bytes out(16384);
  size_t at = 0;
  // The limit on calls ends the loop if the decoder stops making progress.
  for (int calls = 0; calls < 10000; ++calls) {
    const size_t block = std::min<size_t>(16384, stream.size() - at);
    // After the call this is taken as the number of input bytes used, and produced as the number
    // written. Input left over is offered again in the next block.
    uint16_t in = static_cast<uint16_t>(block);
    uint16_t produced = 16384;
    const int done = meridune::DecodeMethod11(stream.data() + at, in, out.data(), produced, *workspace,
                                              at + block == stream.size());
    output.insert(output.end(), out.begin(), out.begin() + produced);
    at += in;
    // Output beyond the expected size ends the loop early; the caller's comparison then fails.
    if (done || output.size() > expected) break;
  }
  EXPECT_TRUE(meridune::Method11SawEnd(*workspace));
  return output;
}

using Sample = PackerSample;

std::vector<Sample> Samples() {
  std::mt19937 random(8);
  std::vector<Sample> samples = CommonPackerSamples();
  samples.push_back({"a run", Bytes(5000, 0x90)});
  // A block repeated 8192 bytes later: matches at the window's far end.
  Bytes far(8192);
  for (uint8_t& b : far) b = static_cast<uint8_t>(random());
  far.insert(far.end(), far.begin(), far.begin() + 3000);
  samples.push_back({"far matches", far});
  const std::string text = RepetitiveText(500);
  Bytes large;
  // Each round adds 500 + 300 bytes, so 125 rounds give exactly 100000, more than a 16-bit size
  // can hold.
  while (large.size() < 100000) {
    large.insert(large.end(), text.begin(), text.begin() + 500);
    for (int i = 0; i < 300; ++i) large.push_back(static_cast<uint8_t>(random() % 16));
  }
  samples.push_back({"over 64 KB", large});
  return samples;
}

TEST(Method11Packer, RoundTripsThroughTheDecoder) {
  for (const Sample& sample : Samples()) {
    // Streams of literals alone must decode too, not just those with matches.
    for (bool matches : {true, false}) {
      kit::Method11PackOptions options;
      options.matches = matches;
      const Bytes stream = kit::PackMethod11(sample.data, options);
      EXPECT_LE(meridune::ReadU16(stream, 0), 628) << sample.name;
      EXPECT_EQ(stream.back(), 0) << sample.name;
      EXPECT_EQ(Unpack(stream, sample.data.size()), sample.data) << sample.name << " matches " << matches;
    }
  }
}

TEST(Method11Packer, MatchesShrinkRepetitiveData) {
  for (const Sample& sample : Samples()) {
    // Only the samples with long repeats are compared, as the others need not gain from matches.
    if (sample.name != "text" && sample.name != "a run" && sample.name != "far matches") continue;
    kit::Method11PackOptions literals;
    literals.matches = false;
    const size_t packed = kit::PackMethod11(sample.data).size();
    // The packed size must be under 17/20, or 85 percent, of the size with literals alone.
    EXPECT_LT(packed * 20, kit::PackMethod11(sample.data, literals).size() * 17) << sample.name;
  }
}

// Another decoder of the same bitstream (the "Distilled" members of the ARC archive family) reads
// the packer's streams: each sample goes into an archive as a method-0x0B member and comes out
// through unar.
TEST(Method11Packer, UnarExtractsTheStreams) {
  if (!UnarInstalled()) GTEST_SKIP() << "unar is not installed";
  const std::vector<Sample> samples = Samples();
  std::vector<Bytes> originals;
  for (const Sample& sample : samples) originals.push_back(sample.data);
  const std::vector<Bytes> extracted =
      UnarExtracts(0x0B, originals, [](const Bytes& data) { return kit::PackMethod11(data); });
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(extracted[i], samples[i].data) << samples[i].name;
}

}  // namespace

/*
 * Tests the method 10 packer in two stages: the run-length pass on its own against exact bytes,
 * then whole streams through decoders. The project's decoder and, where installed, unar must both
 * return the original samples, so an error shared by packer and decoder does not go unnoticed. The
 * samples come from one function, which makes the same data for every test.
 */
#include "kit/method10_packer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/arc_archive.h"
#include "tests/support/packer_samples.h"
#include "tests/support/decoder_driver.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(Method10Packer, RunPrePass) {
  struct Case {
    const char* name;
    Bytes data;
    Bytes encoded;
  };
  // A count is one byte and includes the byte it repeats, so a run splits at 255. Here 300 leaves
  // 45 for a second run.
  const Bytes run300(300, 'B');
  // 257 leaves two bytes after the first 255, too few for a run, so they are written plainly.
  Bytes run257(257, 'B');
  const std::vector<Case> cases = {
      {"short runs stay", Of("AABBC"), Of("AABBC")},
      {"a run of three", Of("AAA"), {'A', 0x90, 3}},
      {"a run of five after a byte", Of("xAAAAA"), {'x', 'A', 0x90, 5}},
      {"the escape byte", {0x90}, {0x90, 0x00}},
      {"escape bytes never run", {0x90, 0x90, 0x90}, {0x90, 0, 0x90, 0, 0x90, 0}},
      {"a run after an escape byte starts with its byte", {0x90, 'A', 'A', 'A'}, {0x90, 0, 'A', 0x90, 3}},
      {"a long run starts again with its byte", run300, {'B', 0x90, 0xFF, 'B', 0x90, 45}},
      {"what is left of a long run under three stays", run257, {'B', 0x90, 0xFF, 'B', 'B'}},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::EncodeRuns90(c.data), c.encoded) << c.name;
}

using Sample = PackerSample;

std::vector<Sample> Samples() {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(8);
  std::vector<Sample> samples = CommonPackerSamples();
  // Escape bytes never form runs, so the first stage doubles this sample to 6000 bytes.
  samples.push_back({"a run of the escape byte", Bytes(3000, 0x90)});
  samples.push_back({"long runs", Bytes(5000, 'x')});
  // Noise fills the dictionary; the text after it is coded by replaced entries, in flag mode 0.
  const std::string text = RepetitiveText(30000);
  Bytes full;
  for (int i = 0; i < 70000; ++i) full.push_back(static_cast<uint8_t>(random()));
  while (full.size() < 360000) {
    full.insert(full.end(), text.begin(), text.end());
    for (int i = 0; i < 300; ++i) full.push_back(static_cast<uint8_t>(random() % 16));
  }
  samples.push_back({"a full dictionary", full});
  return samples;
}

TEST(Method10Packer, RoundTripsThroughTheDecoder) {
  for (const Sample& sample : Samples()) {
    const Bytes stream = kit::PackMethod10(sample.data);
    const Decoded decoded = DriveDecoder(kMethod10Calls, stream, 16384, 16384);
    // Checked apart from the output, because a stream without its end mark could still yield all
    // the right bytes.
    EXPECT_TRUE(decoded.endSeen) << sample.name;
    EXPECT_EQ(decoded.output, sample.data) << sample.name;
  }
}

TEST(Method10Packer, RepetitiveDataShrinks) {
  for (const Sample& sample : Samples()) {
    if (sample.name == "text" || sample.name == "long runs" || sample.name == "a full dictionary") {
      // The packed stream must be less than half the size of the data.
      EXPECT_LT(kit::PackMethod10(sample.data).size() * 2, sample.data.size()) << sample.name;
    }
  }
}

// Another decoder of the same bitstream (the "Crushed" members of the ARC archive family, which
// apply the same run-length stage) reads the packer's streams.
TEST(Method10Packer, UnarExtractsTheStreams) {
  if (!UnarInstalled()) GTEST_SKIP() << "unar is not installed";
  const std::vector<Sample> samples = Samples();
  std::vector<Bytes> originals;
  for (const Sample& sample : samples) originals.push_back(sample.data);
  const std::vector<Bytes> extracted =
      UnarExtracts(0x0A, originals, [](const Bytes& data) { return kit::PackMethod10(data); });
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(extracted[i], samples[i].data) << samples[i].name;
}

}  // namespace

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

#include "meridune/library/byte_order.h"
#include "meridune/library/crc16.h"
#include "meridune/library/method11.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Unpack(const Bytes& stream, size_t expected) {
  auto workspace = std::make_unique<meridune::Method11Workspace>();
  meridune::InitMethod11(*workspace);
  Bytes output;
  Bytes out(16384);
  size_t at = 0;
  for (int calls = 0; calls < 10000; ++calls) {
    const size_t block = std::min<size_t>(16384, stream.size() - at);
    uint16_t in = static_cast<uint16_t>(block);
    uint16_t produced = 16384;
    const int done = meridune::DecodeMethod11(stream.data() + at, in, out.data(), produced, *workspace,
                                              at + block == stream.size());
    output.insert(output.end(), out.begin(), out.begin() + produced);
    at += in;
    if (done || output.size() > expected) break;
  }
  EXPECT_TRUE(meridune::Method11SawEnd(*workspace));
  return output;
}

struct Sample {
  std::string name;
  Bytes data;
};

std::vector<Sample> Samples() {
  std::mt19937 random(7);
  std::vector<Sample> samples;
  samples.push_back({"empty", {}});
  samples.push_back({"one byte", {0x41}});
  Bytes all(256);
  for (unsigned i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  samples.push_back({"every byte value", all});
  samples.push_back({"a run", Bytes(5000, 0x90)});
  std::string text;
  for (int i = 0; text.size() < 30000; ++i) {
    text += "Please insert disk " + std::to_string(i % 7) + " into drive A: and press <Enter>.\r\n";
  }
  samples.push_back({"text", Bytes(text.begin(), text.end())});
  Bytes noise(20000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  samples.push_back({"noise", noise});
  // A block repeated 8192 bytes later: matches at the window's far end.
  Bytes far(8192);
  for (uint8_t& b : far) b = static_cast<uint8_t>(random());
  far.insert(far.end(), far.begin(), far.begin() + 3000);
  samples.push_back({"far matches", far});
  Bytes large;
  while (large.size() < 100000) {
    large.insert(large.end(), text.begin(), text.begin() + 500);
    for (int i = 0; i < 300; ++i) large.push_back(static_cast<uint8_t>(random() % 16));
  }
  samples.push_back({"over 64 KB", large});
  return samples;
}

TEST(Method11Packer, RoundTripsThroughTheDecoder) {
  for (const Sample& sample : Samples()) {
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
    if (sample.name != "text" && sample.name != "a run" && sample.name != "far matches") continue;
    kit::Method11PackOptions literals;
    literals.matches = false;
    const size_t packed = kit::PackMethod11(sample.data).size();
    EXPECT_LT(packed * 20, kit::PackMethod11(sample.data, literals).size() * 17) << sample.name;
  }
}

// Another decoder of the same bitstream (the "Distilled" members of the ARC archive family) reads
// the packer's streams: each sample goes into an archive as a method-0x0B member and comes out
// through unar.
void AppendMember(Bytes& archive, const std::string& name, uint8_t method, const Bytes& stored,
                  const Bytes& original) {
  archive.push_back(0x1A);
  archive.push_back(method);
  std::string field = name;
  field.resize(13, '\0');
  archive.insert(archive.end(), field.begin(), field.end());
  meridune::AppendU32(archive, static_cast<uint32_t>(stored.size()));
  meridune::AppendU16(archive, 0x5A21);  // 1 January 2025
  meridune::AppendU16(archive, 0x6000);  // 12:00
  meridune::AppendU16(archive, meridune::UpdateCrc16(0, original));
  meridune::AppendU32(archive, static_cast<uint32_t>(original.size()));
  archive.insert(archive.end(), stored.begin(), stored.end());
}

Bytes ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Method11Packer, UnarExtractsTheStreams) {
  if (std::system("command -v unar >/dev/null 2>&1") != 0) GTEST_SKIP() << "unar is not installed";
  const auto dir = std::filesystem::temp_directory_path() /
                   ("brim-unar-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "out");
  Bytes archive;
  // The first member is stored: unar recognises an archive by a first member no larger packed.
  const Bytes first = {'s', 't', 'o', 'r', 'e', 'd'};
  AppendMember(archive, "FIRST.TXT", 2, first, first);
  const std::vector<Sample> samples = Samples();
  for (size_t i = 0; i < samples.size(); ++i) {
    AppendMember(archive, "M" + std::to_string(i) + ".BIN", 0x0B, kit::PackMethod11(samples[i].data),
                 samples[i].data);
  }
  archive.push_back(0x1A);
  archive.push_back(0x00);
  {
    std::ofstream out(dir / "test.arc", std::ios::binary);
    out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  }
  const std::string command = "unar -q -D -o '" + (dir / "out").string() + "' '" +
                              (dir / "test.arc").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadHostFile(dir / "out" / "FIRST.TXT"), first);
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto file = dir / "out" / ("M" + std::to_string(i) + ".BIN");
    EXPECT_TRUE(std::filesystem::exists(file)) << samples[i].name;
    EXPECT_EQ(ReadHostFile(file), samples[i].data) << samples[i].name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

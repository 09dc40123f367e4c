// DecodeMethod11 and DecodeMethod10 against zlib's inflate on the same data: a few MB of text and
// of binary data, decoded as the member copy does (16 KB of input, 16 KB of room per call). Prints
// the throughputs in output bytes per second and each decoder's ratio to inflate.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kit/method10_packer.h"
#include "kit/method11_packer.h"
#include "meridune/library/method10.h"
#include "meridune/library/method11.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kSize = 4 << 20;
constexpr uint16_t kBlock = 16384;

Bytes MakeText() {
  const char* words[] = {"the", "installation", "drive", "directory", "please", "insert", "disk",
                         "files", "of", "and", "to", "a", "is", "CONFIG.SYS", "AUTOEXEC.BAT",
                         "continue", "system", "we", "will", "copy", "menu", "program", "agent"};
  std::mt19937 random(11);
  std::geometric_distribution<int> pick(0.15);
  std::string text;
  while (text.size() < kSize) {
    const int word = pick(random) % 23;
    text += words[word];
    text += (random() % 12 == 0) ? ".\r\n" : " ";
  }
  return Bytes(text.begin(), text.begin() + kSize);
}

// Something like a program's image: short instruction-like runs, tables of small numbers,
// zero fill, and copies of earlier stretches.
Bytes MakeBinary() {
  std::mt19937 random(12);
  Bytes data;
  while (data.size() < kSize) {
    switch (random() % 5) {
      case 0:
        data.insert(data.end(), 16 + random() % 200, 0);
        break;
      case 1:
        for (int i = 0; i < 64; ++i) {
          data.push_back(static_cast<uint8_t>(random() % 32));
          data.push_back(0);
        }
        break;
      case 2:
        if (data.size() > 4096) {
          const size_t from = data.size() - 1 - random() % 4000;
          const size_t length = 8 + random() % 80;
          for (size_t i = 0; i < length; ++i) data.push_back(data[from + i]);
        }
        break;
      default:
        for (int i = 0; i < 48; ++i) data.push_back(static_cast<uint8_t>(random()));
    }
  }
  data.resize(kSize);
  return data;
}

const Bytes& Data(int kind) {
  static const Bytes text = MakeText();
  static const Bytes binary = MakeBinary();
  return kind == 0 ? text : binary;
}

// One decoder's calls, and the packer that makes its streams.
template <typename Workspace>
struct Method {
  std::vector<uint8_t> (*pack)(std::span<const uint8_t>);
  void (*init)(Workspace&);
  int (*decode)(const uint8_t*, uint16_t&, uint8_t*, uint16_t&, Workspace&, uint8_t);
};

const Method<meridune::Method11Workspace> kMethod11 = {
    [](std::span<const uint8_t> data) { return kit::PackMethod11(data); }, meridune::InitMethod11,
    meridune::DecodeMethod11};
const Method<meridune::Method10Workspace> kMethod10 = {
    [](std::span<const uint8_t> data) { return kit::PackMethod10(data); }, meridune::InitMethod10,
    meridune::DecodeMethod10};

template <typename Workspace>
void DecodeBlocks(benchmark::State& state, const Method<Workspace>& method) {
  const Bytes& data = Data(static_cast<int>(state.range(0)));
  const Bytes stream = method.pack(data);
  auto workspace = std::make_unique<Workspace>();
  Bytes out(kBlock);
  for (auto _ : state) {
    method.init(*workspace);
    size_t at = 0;
    size_t total = 0;
    for (int done = 0; !done;) {
      const size_t block = std::min<size_t>(kBlock, stream.size() - at);
      uint16_t in = static_cast<uint16_t>(block);
      uint16_t produced = kBlock;
      done = method.decode(stream.data() + at, in, out.data(), produced, *workspace, at + block == stream.size());
      at += in;
      total += produced;
      benchmark::DoNotOptimize(out.data());
    }
    if (total != data.size()) state.SkipWithError("wrong size");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(data.size());
}

void DecodeMethod11Blocks(benchmark::State& state) { DecodeBlocks(state, kMethod11); }
void DecodeMethod10Blocks(benchmark::State& state) { DecodeBlocks(state, kMethod10); }

void InflateBlocks(benchmark::State& state) {
  const Bytes& data = Data(static_cast<int>(state.range(0)));
  uLongf packedSize = compressBound(data.size());
  Bytes packed(packedSize);
  compress2(packed.data(), &packedSize, data.data(), data.size(), Z_DEFAULT_COMPRESSION);
  packed.resize(packedSize);
  Bytes out(kBlock);
  for (auto _ : state) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    size_t total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
      z.next_out = out.data();
      z.avail_out = kBlock;
      status = inflate(&z, Z_NO_FLUSH);
      total += kBlock - z.avail_out;
      benchmark::DoNotOptimize(out.data());
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END || total != data.size()) state.SkipWithError("inflate failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(data.size());
}

BENCHMARK(DecodeMethod11Blocks)->Arg(0)->Arg(1)->ArgNames({"binary"})->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeMethod10Blocks)->Arg(0)->Arg(1)->ArgNames({"binary"})->Unit(benchmark::kMillisecond);
BENCHMARK(InflateBlocks)->Arg(0)->Arg(1)->ArgNames({"binary"})->Unit(benchmark::kMillisecond);

// Keeps each run's output rate so that the two decoders can be compared at the end.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto rate = run.counters.find("bytes_per_second");
      if (rate != run.counters.end()) rates[run.benchmark_name()] = rate->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* decoder : {"DecodeMethod11", "DecodeMethod10"}) {
    for (const char* kind : {"binary:0", "binary:1"}) {
      const std::string suffix = std::string("/") + kind;
      const auto ours = reporter.rates.find(decoder + std::string("Blocks") + suffix);
      const auto zlib = reporter.rates.find("InflateBlocks" + suffix);
      if (ours == reporter.rates.end() || zlib == reporter.rates.end()) continue;
      std::printf("%s: %s %.0f MB/s, inflate %.0f MB/s, ratio %.2f\n", kind[7] == '0' ? "text" : "binary",
                  decoder, ours->second / 1e6, zlib->second / 1e6, ours->second / zlib->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}

// DecodeMethod11 and DecodeMethod10 against zlib's inflate and libdeflate's whole-buffer inflate on
// the same data: a few MB of repetitive text, of prose-like text that packs as ordinary prose packs,
// and of binary data. Our decoders and zlib run as the member copy does (16 KB of input, 16 KB of
// room per call); libdeflate takes the whole stream at once, as it only can. Prints the throughputs
// in output bytes per second and each decoder's ratio to each inflate.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kit/method10_packer.h"
#include "kit/method11_packer.h"
#include "meridune/library/method10.h"
#include "meridune/common/method11.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Every corpus is cut to exactly this many bytes, 4,194,304, so the loops can check their output
// against one known length.
constexpr size_t kSize = 4 << 20;
// The decoders take their byte counts as uint16_t, so a block must stay below 65,536.
constexpr uint16_t kBlock = 16384;

Bytes MakeText() {
  const char* words[] = {"the", "installation", "drive", "directory", "please", "insert", "disk",
                         "files", "of", "and", "to", "a", "is", "CONFIG.SYS", "AUTOEXEC.BAT",
                         "continue", "system", "we", "will", "copy", "menu", "program", "agent"};
  // A fixed seed gives the same corpus on each run of a build, which keeps rates and ratios
  // comparable between runs.
  std::mt19937 random(11);
  std::geometric_distribution<int> pick(0.15);
  std::string text;
  while (text.size() < kSize) {
    // The geometric draw favours low indexes: "the" comes up about 15% of the time. The modulo
    // folds the long tail back into the table, so 23 must equal the number of words.
    const int word = pick(random) % 23;
    text += words[word];
    text += (random() % 12 == 0) ? ".\r\n" : " ";
  }
  // The loop stops only once the text has reached kSize, so the end iterator is in range and the
  // overshoot of the last word is dropped.
  return Bytes(text.begin(), text.begin() + kSize);
}

// Something like a program's image: short instruction-like runs, tables of small numbers,
// zero fill, and copies of earlier stretches.
Bytes MakeBinary() {
  std::mt19937 random(12);
  Bytes data;
  while (data.size() < kSize) {
    // Draws 3 and 4 both fall to the default case. Its 48 random bytes barely compress and come to
    // about a quarter of the data.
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
        // The copy reaches back at most 4000 bytes, so this guard keeps from inside the data.
        // Before that size the draw adds nothing.
        if (data.size() > 4096) {
          const size_t from = data.size() - 1 - random() % 4000;
          const size_t length = 8 + random() % 80;
          // Copying byte by byte lets the source run into bytes just appended, as an overlapping
          // match does: from 3 bytes back with length 8, a b c becomes a b c a b c a b.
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

// Prose: words of made-up syllables in a vocabulary of twenty thousand, drawn with the skewed
// frequencies of natural language, in sentences and paragraphs with capitals, commas and line
// breaks. zlib -9 packs it near 3 to 1, as it packs ordinary prose.
Bytes MakeProse() {
  std::mt19937 random(13);
  const char* syllables[] = {"an", "ber", "con", "da", "el", "for", "gen", "hal", "in", "ject",
                             "ka", "lo", "men", "nor", "o", "pre", "qua", "re", "sta", "ti",
                             "un", "ver", "wis", "xe", "yon", "zu", "tion", "ment", "ing", "ed",
                             "th", "ous", "al", "ly", "er", "st"};
  std::vector<std::string> vocabulary(20000);
  for (std::string& word : vocabulary) {
    // One to three syllables, and a fourth of the words get one more, so a word has one to four.
    // Entries may repeat.
    const int length = 1 + static_cast<int>(random() % 3) + (random() % 4 == 0);
    for (int i = 0; i < length; ++i) word += syllables[random() % std::size(syllables)];
  }
  std::vector<double> weights(vocabulary.size());
  // The weight falls with rank: 1 for the first word, about 0.54 for the second, 0.13 for the
  // tenth. The distribution normalises them itself.
  for (size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0 / std::pow(static_cast<double>(i + 1), 0.88);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  std::string text;
  size_t column = 0;
  // column counts the characters since the last line break. Zero means a fresh line, which takes
  // no joining space.
  auto put = [&](const std::string& piece) {
    if (column + piece.size() > 72) {
      text += "\r\n";
      column = 0;
    } else if (column > 0) {
      text += ' ';
      ++column;
    }
    text += piece;
    column += piece.size();
  };
  while (text.size() < kSize) {
    const int sentences = 2 + static_cast<int>(random() % 6);
    for (int s = 0; s < sentences; ++s) {
      const int words = 4 + static_cast<int>(random() % 18);
      for (int w = 0; w < words; ++w) {
        std::string word = vocabulary[pick(random)];
        // The arithmetic needs a lower-case ASCII first letter, which all the syllables have. word
        // is a copy, so the vocabulary keeps its lower case.
        if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        if (w == words - 1) {
          word += random() % 10 == 0 ? "?" : ".";
        } else if (random() % 9 == 0) {
          word += ",";
        }
        put(word);
      }
    }
    text += "\r\n\r\n";
    column = 0;
  }
  return Bytes(text.begin(), text.begin() + kSize);
}

// The values index kCorpusNames and also appear in the benchmark names that main looks up, so the
// three must change together.
enum Corpus { kText = 0, kBinary = 1, kProse = 2 };
constexpr std::array<const char*, 3> kCorpusNames = {"text", "binary", "realistic text"};

// The first call builds all three corpora, whichever is asked for. Callers do this ahead of their
// timed loop, so the cost is not measured.
const Bytes& Data(int kind) {
  static const Bytes text = MakeText();
  static const Bytes binary = MakeBinary();
  static const Bytes prose = MakeProse();
  return kind == kText ? text : kind == kBinary ? binary : prose;
}

Bytes ZlibPacked(const Bytes& data, int level) {
  // compressBound gives the worst-case size, so the buffer cannot be too small. compress2 then
  // replaces packedSize with the real length.
  uLongf packedSize = compressBound(data.size());
  Bytes packed(packedSize);
  compress2(packed.data(), &packedSize, data.data(), data.size(), level);
  packed.resize(packedSize);
  return packed;
}

// One decoder's calls, and the packer that makes its streams.
template <typename Workspace>
struct Method {
  std::vector<uint8_t> (*pack)(std::span<const uint8_t>);
  void (*init)(Workspace&);
  // Both counts go in as the bytes offered and the room available, and come back as the bytes used
  // and written. The last argument is 1 when the input offered reaches the end of the stream.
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
    // The workspace is allocated once but must be set up again for each pass, so that set-up is
    // part of the measured time.
    method.init(*workspace);
    size_t at = 0;
    size_t total = 0;
    for (int done = 0; !done;) {
      // A decoder may stop early because its output is full. at then advances only by what was
      // used, and the rest is offered again with the next block.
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
  // The rate counts unpacked bytes, and it becomes the bytes_per_second counter that RateReporter
  // collects.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(data.size());
}

void DecodeMethod11Blocks(benchmark::State& state) { DecodeBlocks(state, kMethod11); }
void DecodeMethod10Blocks(benchmark::State& state) { DecodeBlocks(state, kMethod10); }

void InflateBlocks(benchmark::State& state) {
  const Bytes& data = Data(static_cast<int>(state.range(0)));
  Bytes packed = ZlibPacked(data, Z_DEFAULT_COMPRESSION);
  Bytes out(kBlock);
  for (auto _ : state) {
    z_stream z{};
    inflateInit(&z);
    // inflate gets the whole packed stream as input here; only its output is limited to kBlock per
    // call.
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    size_t total = 0;
    int status = Z_OK;
    // Z_OK means there is more to come. The end of the stream and any error both leave the loop,
    // and the check after it tells them apart.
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

void LibdeflateWhole(benchmark::State& state) {
  const Bytes& data = Data(static_cast<int>(state.range(0)));
  const Bytes packed = ZlibPacked(data, Z_DEFAULT_COMPRESSION);
  Bytes out(data.size());
  // Allocated once outside the timed loop, whereas InflateBlocks sets up and frees its state in
  // each pass.
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    // Passing &total allows a result shorter than the buffer to succeed, so the length has to be
    // checked separately.
    size_t total = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor, packed.data(), packed.size(), out.data(), out.size(), &total);
    benchmark::DoNotOptimize(out.data());
    if (result != LIBDEFLATE_SUCCESS || total != data.size()) state.SkipWithError("libdeflate failed");
  }
  libdeflate_free_decompressor(decompressor);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(data.size());
  // Unpacked over packed, the inverse of ratio: 3 means 3 to 1. The extra packing runs after the
  // timed loop.
  state.counters["zlib9"] = static_cast<double>(data.size()) / static_cast<double>(ZlibPacked(data, 9).size());
}

void OnEveryCorpus(benchmark::internal::Benchmark* b) {
  b->Arg(kText)->Arg(kBinary)->Arg(kProse)->ArgNames({"corpus"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(DecodeMethod11Blocks)->Apply(OnEveryCorpus);
BENCHMARK(DecodeMethod10Blocks)->Apply(OnEveryCorpus);
BENCHMARK(InflateBlocks)->Apply(OnEveryCorpus);
BENCHMARK(LibdeflateWhole)->Apply(OnEveryCorpus);

// Keeps each run's output rate so that the two decoders can be compared at the end.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto rate = run.counters.find("bytes_per_second");
      // A later run of the same name replaces the earlier rate.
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
  auto rate = [&](const std::string& name, int corpus) {
    // Must match the name the library forms from function, argument name and value, such as
    // InflateBlocks/corpus:2.
    const auto found = reporter.rates.find(name + "/corpus:" + std::to_string(corpus));
    return found == reporter.rates.end() ? 0.0 : found->second;
  };
  for (const char* peer : {"inflate", "libdeflate"}) {
    for (const char* decoder : {"DecodeMethod11", "DecodeMethod10"}) {
      for (int corpus : {kText, kProse, kBinary}) {
        const double ours = rate(decoder + std::string("Blocks"), corpus);
        const double theirs = rate(peer == std::string("inflate") ? "InflateBlocks" : "LibdeflateWhole", corpus);
        // A benchmark left out by a command-line filter has no rate and yields 0, so its
        // comparison is skipped rather than divided by zero.
        if (ours == 0 || theirs == 0) continue;
        // Above 1 our decoder is faster: 400 MB/s against 500 MB/s prints 0.80.
        std::printf("%s: %s %.0f MB/s, %s %.0f MB/s, ratio %.2f\n", kCorpusNames[corpus], decoder, ours / 1e6,
                    peer, theirs / 1e6, ours / theirs);
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}

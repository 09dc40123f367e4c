// Data that every packer test round-trips: the empty text, one byte, every byte value, repetitive
// text and noise. Each packer's tests add the samples that its own format needs.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct PackerSample {
  std::string name;
  std::vector<uint8_t> data;
};

inline std::string RepetitiveText(size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) {
    text += "Please insert disk " + std::to_string(i % 7) + " into drive A: and press <Enter>.\r\n";
  }
  return text;
}

// Words, runs of up to `longestRun` bytes and noise mixed at random: data that reaches every kind
// of code and every resume state of either decoder.
inline std::vector<uint8_t> MixedCorpus(unsigned seed, size_t size, unsigned longestRun = 40) {
  std::mt19937 random(seed);
  const std::string words[] = {"Please insert ", "the disk ", "into drive ", "A: ", "and press ",
                               "<Enter>. ", "\r\n", "Installing files. "};
  std::vector<uint8_t> data;
  while (data.size() < size) {
    switch (random() % 4) {
      case 0: {
        const std::string& w = words[random() % 8];
        data.insert(data.end(), w.begin(), w.end());
        break;
      }
      case 1:
        data.insert(data.end(), 1 + random() % longestRun, static_cast<uint8_t>(random()));
        break;
      default:
        for (int i = 0; i < 12; ++i) data.push_back(static_cast<uint8_t>(random()));
    }
  }
  data.resize(size);
  return data;
}

inline std::vector<PackerSample> CommonPackerSamples() {
  std::mt19937 random(7);
  std::vector<PackerSample> samples;
  samples.push_back({"empty", {}});
  samples.push_back({"one byte", {0x41}});
  std::vector<uint8_t> all(256);
  for (unsigned i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  samples.push_back({"every byte value", all});
  const std::string text = RepetitiveText(30000);
  samples.push_back({"text", std::vector<uint8_t>(text.begin(), text.end())});
  std::vector<uint8_t> noise(20000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  samples.push_back({"noise", noise});
  return samples;
}

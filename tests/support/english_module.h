// The English language module that the build makes and ships, for tests that need the engine's
// messages as a real run has them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "meridune/script/language_module.h"

namespace meridune::test {

inline std::vector<std::uint8_t> EnglishModule() {
  std::ifstream in(BRIM_BIN_DIR "/ENGLISH.LRM", std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the English module as the engine's messages, as start-up does.
inline void LoadEnglishModule() {
  std::vector<std::uint8_t> bytes = EnglishModule();
  std::size_t position = 0;
  int result = ReadLanguageModule(
      [&](std::span<std::uint8_t> buffer) {
        std::size_t count = std::min(buffer.size(), bytes.size() - position);
        std::memcpy(buffer.data(), bytes.data() + position, count);
        position += count;
        return count;
      },
      LanguageModule);
  ASSERT_EQ(result, 0) << "ENGLISH.LRM not built";
}

}  // namespace meridune::test

// The box fixture that also keeps, at every wait, where the hardware cursor was and whether it
// showed; and keystroke words for text.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/support/box_fixture.h"

namespace meridune {

inline constexpr std::uint16_t kBackspaceWord = 0x0E08, kDelWord = 0x5300, kSpaceWord = 0x3920,
                               kF10Word = 0x4400;

// A typed character: any scan code will do, the engine reads the character.
inline std::uint16_t CharWord(char c) { return static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(c)); }

inline std::vector<std::uint16_t> TextWords(const std::string& text) {
  std::vector<std::uint16_t> words;
  for (char c : text) words.push_back(CharWord(c));
  return words;
}

// Words of several groups run together.
inline std::vector<std::uint16_t> Join(std::initializer_list<std::vector<std::uint16_t>> groups) {
  std::vector<std::uint16_t> all;
  for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
  return all;
}

struct CursorAtWait {
  int Row, Column;  // 0-based screen cell
  bool Visible;
};

class FieldTest : public BoxTest {
 protected:
  void Keys(std::vector<std::uint16_t> words) {
    keys_ = std::move(words);
    next_ = 0;
    waits_.clear();
    cursors_.clear();
    pc::bios::SetKeySource({[this](std::string_view) {
                              waits_.push_back(Snapshot());
                              auto [row, column] = BiosCursor();
                              cursors_.push_back({row, column, CursorState.Visible == 1});
                              if (next_ >= keys_.size()) pc::EndProgram(124);
                              pc::bios::TypeKey(keys_[next_++]);
                            },
                            {}});
  }

  std::vector<CursorAtWait> cursors_;
};

}  // namespace meridune

// Writes bits LSB first, as both packed methods read them: each value's low bit first.
#pragma once
#include <cstdint>
#include <vector>

namespace kit {

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void Put(uint32_t value, unsigned bits) {
    for (unsigned i = 0; i < bits; ++i) PutBit((value >> i) & 1);
  }
  void PutBit(unsigned bit) {
    if (used_ == 0) bytes_.push_back(0);
    bytes_.back() = static_cast<uint8_t>(bytes_.back() | bit << used_);
    used_ = (used_ + 1) & 7;
  }
  void PutWord(const std::vector<uint8_t>& word) {
    for (uint8_t bit : word) PutBit(bit);
  }

 private:
  std::vector<uint8_t>& bytes_;
  unsigned used_ = 0;
};

}  // namespace kit

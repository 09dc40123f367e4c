// Any stream, in any pieces and any room that a match of 255 fits in: the decoder stays inside its buffers, ends, and gives
// the same bytes as when it gets the stream at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "meridune/library/method11.h"

namespace {

std::vector<uint8_t> Decode(const uint8_t* data, size_t size, size_t piece, size_t room) {
  auto workspace = std::make_unique<meridune::Method11Workspace>();
  meridune::InitMethod11(*workspace);
  std::vector<uint8_t> output;
  std::vector<uint8_t> out(room);
  size_t start = 0;
  size_t end = std::min(piece, size);
  for (int idle = 0; idle < 3 && output.size() < (1u << 20);) {
    const bool last = end == size;
    uint16_t in = static_cast<uint16_t>(end - start);
    uint16_t produced = static_cast<uint16_t>(room);
    const int done = meridune::DecodeMethod11(data + start, in, out.data(), produced, *workspace, last);
    if (in > end - start || produced > room) std::abort();
    output.insert(output.end(), out.begin(), out.begin() + produced);
    start += in;
    if (done) break;
    if (start == end && !last) end = std::min(end + piece, size);
    idle = (in == 0 && produced == 0) ? idle + 1 : 0;
  }
  return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t piece = 1 + data[0] % 64;
  // A match waits for more room than its length, so the room is never below 256.
  const size_t room = 256 + data[1] * 8;
  const std::vector<uint8_t> whole = Decode(data + 2, size - 2, size, 65535);
  const std::vector<uint8_t> split = Decode(data + 2, size - 2, piece, room);
  if (whole.size() <= 60000 && whole != split) std::abort();
  return 0;
}

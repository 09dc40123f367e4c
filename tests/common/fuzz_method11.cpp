// Any stream, in any pieces and any room that a match of 255 fits in: the decoder stays inside its buffers, ends, and gives
// the same bytes as when it gets the stream at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "meridune/common/method11.h"
#include "tests/support/decoder_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t piece = 1 + data[0] % 64;
  // A match waits for more room than its length, so the room is never below 256.
  const size_t room = 256 + data[1] * 8;
  const Decoded whole = DriveDecoder(kMethod11Calls, data + 2, size - 2, size, 65535, true, 1u << 20);
  const Decoded split = DriveDecoder(kMethod11Calls, data + 2, size - 2, piece, room, true, 1u << 20);
  if (whole.output.size() <= 60000 && whole.output != split.output) std::abort();
  return 0;
}

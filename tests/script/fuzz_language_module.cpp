// Any bytes as a language module: the loader accepts or refuses them, and every message of an
// accepted module can be fetched and wrapped. Half the inputs get their text CRC put right first,
// so that damage to the index and the lines gets past the CRC.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "meridune/common/byte_order.h"
#include "meridune/common/crc16.h"
#include "meridune/common/method11.h"
#include "meridune/script/language_module.h"
#include "meridune/script/language_module_format.h"

namespace {

void CorrectCrc(std::vector<uint8_t>& module) {
  using namespace meridune;
  if (module.size() < lrm::kHeaderSize) return;
  const size_t packedAt = lrm::kHeaderSize + ReadU16(module, lrm::kIndexSizeAt);
  if (packedAt > module.size()) return;
  const size_t packedSize = std::min<size_t>({ReadU32(module, lrm::kPackedSizeAt), module.size() - packedAt, 65515});
  auto workspace = std::make_unique<Method11Workspace>();
  InitMethod11(*workspace);
  std::vector<uint8_t> text(65535);
  uint16_t in = static_cast<uint16_t>(packedSize);
  uint16_t out = static_cast<uint16_t>(std::min<uint32_t>(ReadU32(module, lrm::kTextSizeAt), 65515) + 20);
  DecodeMethod11(module.data() + packedAt, in, text.data(), out, *workspace, 1);
  PutU16(module, lrm::kTextCrcAt, UpdateCrc16(0, std::span(text).first(out)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) CorrectCrc(bytes);
  size_t at = 0;
  const meridune::ModuleReader read = [&](std::span<uint8_t> buffer) {
    const size_t count = std::min(buffer.size(), bytes.size() - at);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, buffer.begin());
    at += count;
    return count;
  };
  meridune::LanguageModuleState module;
  if (meridune::ReadLanguageModule(read, module) != 0) return 0;
  meridune::LanguageModule = std::move(module);
  const std::string_view args[9] = {"1", "22", "%1", "4444", "", "6", "7", "8", "9"};
  for (int n = -1; n <= meridune::LanguageModule.MessageCount; ++n) {
    meridune::FetchMessage(n, args);
    meridune::FetchMessageLines(n, args);
  }
  return 0;
}

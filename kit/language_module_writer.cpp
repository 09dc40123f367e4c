/*
 * Serialises messages into a module: a zeroed header filled in by offset, then the index, then the
 * packed text. The text and index are built together, checked against the block limit, and only
 * then placed behind the header. Each damage switch alters one step, and the rest goes on as for a
 * sound module.
 */
#include "kit/language_module_writer.h"

#include "kit/method11_packer.h"
#include "meridune/common/byte_order.h"
#include "meridune/common/crc16.h"
#include "meridune/script/language_module_format.h"

namespace kit {
namespace {

using namespace meridune::lrm;

// Writes a length byte and the characters; the caller must make sure that both fit at this offset.
void PutCounted(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  bytes[at] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) bytes[at + 1 + i] = static_cast<uint8_t>(text[i]);
}

}  // namespace

std::vector<uint8_t> WriteLanguageModule(const LanguageModuleSource& source, std::string& error,
                                         const ModuleDamage& damage) {
  // The length byte takes one byte of each field, hence the minus one.
  if (source.languageName.size() > kLanguageNameField - 1 ||
      source.productLine.size() > kProductLineField - 1) {
    error = "language name or product line too long";
    return {};
  }
  std::vector<uint8_t> text;
  std::vector<uint8_t> index;
  for (const std::vector<std::string>& message : source.messages) {
    // Offsets in the index have 16 bits, so the loop stops before a start position would wrap in
    // the cast.
    if (text.size() > 0xFFFF) break;
    // Each message gets its text offset and its line count. Messages {"AB"} and {"C", "D"} give
    // the pairs (0, 1) and (3, 2), since "AB" takes three bytes with its length.
    meridune::AppendU16(index, static_cast<uint16_t>(text.size()));
    meridune::AppendU16(index, static_cast<uint16_t>(message.size()));
    for (const std::string& line : message) {
      if (line.size() > 255) {
        error = "a line is longer than 255 characters: " + line.substr(0, 40) + "...";
        return {};
      }
      text.push_back(static_cast<uint8_t>(line.size()));
      text.insert(text.end(), line.begin(), line.end());
    }
  }
  Method11PackOptions pack;
  pack.endSymbol = !damage.noEndSymbol;
  std::vector<uint8_t> packed = PackMethod11(text, pack);
  if (index.size() > kMaxBlockSize || text.size() > kMaxBlockSize || packed.size() > kMaxBlockSize) {
    error = "the messages are too large for a module";
    return {};
  }
  // Flipped after packing, so the CRC below, taken over the plain text, still describes the
  // undamaged messages.
  if (damage.flippedByte) packed[packed.size() / 2] ^= 0xFF;

  std::vector<uint8_t> module(kHeaderSize, 0);
  PutCounted(module, kTagAt, damage.badTag ? "[lrm]" : std::string(kTag));
  PutCounted(module, kLanguageNameAt, source.languageName);
  PutCounted(module, kProductLineAt, source.productLine);
  uint16_t crc = meridune::UpdateCrc16(0, text);
  if (damage.wrongCrc) crc ^= 1;
  // Claiming 21 bytes fewer leaves the decoder one byte short of room.
  const uint32_t textSize = damage.overLongOutput && text.size() > kBlockSpare
                                ? static_cast<uint32_t>(text.size() - kBlockSpare - 1)
                                : static_cast<uint32_t>(text.size());
  meridune::PutU16(module, kIndexSizeAt, static_cast<uint16_t>(index.size()));
  meridune::PutU32(module, kTextSizeAt, textSize);
  meridune::PutU32(module, kPackedSizeAt, static_cast<uint32_t>(packed.size()));
  meridune::PutU16(module, kTextCrcAt, crc);
  module.insert(module.end(), index.begin(), index.end());
  module.insert(module.end(), packed.begin(), packed.end());
  // Cuts half the index and the whole packed text, while the header still states their full sizes:
  // an index of 16 bytes keeps 8.
  if (damage.shortIndex) module.resize(kHeaderSize + index.size() / 2);
  return module;
}

}  // namespace kit

// Feeds arbitrary bytes to the trailer search and the line reader, in chunks the input chooses.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "meridune/script/container_format.h"
#include "meridune/script/script_reader.h"
#include "platform/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace meridune;
  ContainerTrailer trailer;
  std::span<const std::uint8_t> all(data, size);
  std::span<const std::uint8_t> tail = all.last(std::min<std::size_t>(size, TrailerSearchSize));
  if (FindContainerTrailer(tail, static_cast<std::uint32_t>(size), trailer)) TrailerOffsetsValid(trailer);
  if (size == 0) return 0;
  std::size_t chunk = 1 + data[0] % 64;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  ResetLineReader();
  try {
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
      ReadScriptChunk(std::span(bytes).subspan(at, std::min(chunk, bytes.size() - at)),
                      static_cast<std::uint32_t>(bytes.size()), data[0] & 0x80, false);
    FinishLastLine(false);
  } catch (const pc::ProgramEnd&) {
  }
  // Every node is reached from the head, and the next input starts with nothing left of this one.
  std::size_t count = 0;
  for (const StatementNode* node = LineReader.Head; node; node = node->Next) ++count;
  if (count != LineReader.Nodes->size()) __builtin_trap();
  ResetLineReader();
  return 0;
}

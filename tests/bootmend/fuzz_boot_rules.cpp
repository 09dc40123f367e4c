// Any text through both rule sets, with every option and drive layout: nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/bootmend/memory_writer.h"
#include "tools/bootmend/autoexec_rules.h"
#include "tools/bootmend/config_rules.h"

namespace {

// Cuts the text after each line end or after 198 characters, so the rules also meet long lines in
// parts: 400 characters without a line end give 198, 198 and 4. Empty pieces are never passed on.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    pieces.back() += c;
    if (c == '\n' || pieces.back().size() == 198) pieces.emplace_back();
  }
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  bootmend::Options options;
  // The first byte holds the settings and the rest is text. For 0x4D, b486 and bCache are set, 9 %
  // 3 gives drive C, and only the DOS SMARTDRV exists.
  options.b486 = data[0] & 1;
  options.bDOS6 = data[0] & 2;
  options.bCache = data[0] & 4;
  bootmend::AutoexecFacts facts;
  facts.dosDrive = static_cast<char>('C' + (data[0] >> 3) % 3);
  facts.dosSmartdrvExists = data[0] & 0x40;
  facts.windowsSmartdrvExists = data[0] & 0x80;
  const auto pieces = Pieces(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  bootmend::test::MemoryWriter config;
  bootmend::ConfigFlags configFlags;
  for (const auto& piece : pieces) bootmend::ConfigLine(options, configFlags, piece, config);
  bootmend::AddMissingConfigLines(options, configFlags, config);

  bootmend::test::MemoryWriter autoexec;
  bootmend::AutoexecScan scan;
  // The scan must cover all pieces first, because the head and every rewritten line depend on its
  // result.
  for (const auto& piece : pieces) bootmend::ScanAutoexecLine(facts, scan, piece);
  bootmend::WriteAutoexecHead(options, facts, scan, autoexec);
  bootmend::AutoexecFlags flags;
  for (const auto& piece : pieces) {
    bootmend::AutoexecLine(options, facts, scan, flags, piece, autoexec);
  }
  bootmend::FinishAutoexec(options, facts, flags, autoexec);
  return 0;
}

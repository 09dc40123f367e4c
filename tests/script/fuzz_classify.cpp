// Feeds arbitrary lines to the classifier and the case-selector parser, across compiler states.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "meridune/script/command_table.h"
#include "meridune/script/compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace meridune;
  if (size == 0) return 0;
  // The first byte picks the state the line meets: a block open, an InCase with a selector.
  std::uint8_t mode = data[0];
  CompilerState = {};
  CompilerState.OpenBlockLetter = (mode & 1) ? static_cast<char>('A' + (mode >> 3) % 18) : ' ';
  CompilerState.InCaseOpen = (mode & 2) ? 1 : 0;
  CompilerState.CurrentSelector = (mode & 4) ? static_cast<std::uint8_t>(mode) : 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::uint8_t selector = 0;
  std::uint16_t index = ClassifyStatement(text, selector);
  if (index >= CommandCount && index != AssignmentIndex && index < DataLineIndex) __builtin_trap();
  if (!text.empty() && text[0] == '=') ParseCaseSelector(text);
  return 0;
}

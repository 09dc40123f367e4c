// Expands arbitrary texts over variables whose values come from the input too, and scans them for
// built-in references: every expansion must end, within the text bound, or stop with an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "platform/dos/console.h"
#include "platform/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace meridune;
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  // The first byte picks the override; the input's first line is the value of two variables.
  std::size_t cut = std::min(input.find('\n'), input.size());
  std::string value(input.substr(0, cut));
  std::string text(input.substr(std::min(cut + 1, input.size())));
  if (text.size() > ExpandedTextLimit) text.resize(ExpandedTextLimit);

  pc::dos::SetConsoleSink([](std::string_view) {});
  VariableTables = {};
  ExpansionSwitches = {};
  ExpansionSwitches.ExpansionOverride = (data[0] & 1) != 0;
  LevelVariables& level0 = VariableTables.Levels[0];
  level0.Texts = {{"[V]", value}, {"[W]", "[V]" + value}, {"[", "["}};
  level0.Numbers = {{"[N]", 1}};
  try {
    ExpandText(text);
    if (text.size() > ExpandedTextLimit) __builtin_trap();
  } catch (const pc::ProgramEnd&) {
  }
  try {
    SetVariableValue("[N]", value);
  } catch (const pc::ProgramEnd&) {
  }
  try {
    ScanBuiltinReferences(value, 1);
  } catch (const pc::ProgramEnd&) {
  }
  pc::dos::SetConsoleSink({});
  return 0;
}

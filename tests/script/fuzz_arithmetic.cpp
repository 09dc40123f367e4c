// Works out arbitrary texts as Number expressions: each must end, with a value or a script error,
// and without undefined behaviour (the sanitizers watch the fuzz build).
#include <cstddef>
#include <cstdint>
#include <string>

#include "meridune/script/arithmetic.h"
#include "platform/dos/console.h"
#include "platform/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A piece is at most 499 characters when it is expanded.
  std::string text(reinterpret_cast<const char*>(data), size < 499 ? size : 499);
  pc::dos::SetConsoleSink([](std::string_view) {});
  try {
    std::int32_t value = meridune::EvaluateExpression(text);
    if (text != std::to_string(value)) __builtin_trap();
  } catch (const pc::ProgramEnd&) {
  }
  pc::dos::SetConsoleSink({});
  return 0;
}

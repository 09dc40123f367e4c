// Any bytes as a language module: the loader accepts or refuses them, and every message of an
// accepted module can be fetched and wrapped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "meridune/script/language_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  const meridune::ModuleReader read = [&](std::span<uint8_t> buffer) {
    const size_t count = std::min(buffer.size(), size - at);
    std::copy_n(data + at, count, buffer.begin());
    at += count;
    return count;
  };
  meridune::LanguageModuleState module;
  if (meridune::ReadLanguageModule(read, module) != 0) return 0;
  meridune::LanguageModule = std::move(module);
  const std::string_view args[9] = {"1", "22", "%1", "4444", "", "6", "7", "8", "9"};
  for (int n = -1; n <= meridune::LanguageModule.messageCount; ++n) {
    meridune::FetchMessage(n, args);
    meridune::FetchMessageLines(n, args);
  }
  return 0;
}

// Language modules for the tests: made by the kit, loaded from memory.
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/language_module_writer.h"
#include "kit/message_catalogue.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/script/language_module.h"
#include "platform/dos/console.h"
#include "platform/program.h"

namespace language_test {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

inline Bytes ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The English catalogue as the data folder holds it.
inline const std::vector<Lines>& English() {
  static const std::vector<Lines> messages = [] {
    const Bytes source = ReadHostFile(BRIM_SOURCE_DIR "/data/english.txt");
    std::string error;
    auto numbered = kit::NumberedMessages(
        kit::ParseCatalogue(std::string(source.begin(), source.end())), error);
    return numbered ? *numbered : std::vector<Lines>{};
  }();
  return messages;
}

inline Bytes MakeModule(const std::vector<Lines>& messages, const kit::ModuleDamage& damage = {}) {
  kit::LanguageModuleSource source;
  source.messages = messages;
  std::string error;
  return kit::WriteLanguageModule(source, error, damage);
}

inline int LoadFromMemory(const Bytes& module) {
  size_t at = 0;
  const meridune::ModuleReader read = [&](std::span<uint8_t> buffer) {
    const size_t count = std::min(buffer.size(), module.size() - at);
    std::copy_n(module.begin() + static_cast<std::ptrdiff_t>(at), count, buffer.begin());
    at += count;
    return count;
  };
  return meridune::ReadLanguageModule(read, meridune::LanguageModule);
}

// Collects what the program writes on the console while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    pc::dos::SetConsoleSink([this](std::string_view bytes) { text_ += bytes; });
  }
  ~ConsoleCapture() { pc::dos::SetConsoleSink({}); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The exit code of a call that ends the program, or -1 when it returns.
template <typename F>
int ExitCodeOf(F&& call) {
  try {
    call();
  } catch (const pc::ProgramEnd& end) {
    return end.exitCode;
  }
  return -1;
}

}  // namespace language_test

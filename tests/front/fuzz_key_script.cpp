// Key scripts come from users: the reader must report faults, never crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/front/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::front::KeyScript script;
  std::string error;
  pc::front::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", &script, &error);
  return 0;
}

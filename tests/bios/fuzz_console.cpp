// Console output as a program may write it (file contents typed to the screen included): the
// ANSI reader and the teletype must keep every write on the screen.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/machine/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::machine::OverrideSetting("hardware", "ansi_driver", size > 0 && (data[0] & 1) ? "true" : "false");
  pc::bios::ResetVideo();
  pc::dos::ResetConsole();
  pc::dos::SetConsoleSink([](std::string_view) {});
  pc::dos::ConsoleWrite(std::string_view(reinterpret_cast<const char*>(data), size));
  if (pc::bios::Video().clippedWrites != 0) std::abort();
  return 0;
}

#include "platform/dos/console.h"

#include <cstdio>

namespace pc::dos {
namespace {
ConsoleSink& Sink() {
  static ConsoleSink sink;
  return sink;
}
}  // namespace

void ConsoleWrite(std::string_view bytes) {
  if (Sink()) {
    Sink()(bytes);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void SetConsoleSink(ConsoleSink sink) { Sink() = std::move(sink); }

}  // namespace pc::dos

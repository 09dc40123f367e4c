/*
 * Builds the converted text first, then sends it in one write; "\r\n" becomes CR CR LF.
 */
#include "tools/menutable/console_text.h"

#include <string>

#include "platform/dos/console.h"

namespace menutable {

void Print(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  pc::dos::ConsoleWrite(bytes);
}

}  // namespace menutable

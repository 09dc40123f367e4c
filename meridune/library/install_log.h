// The installation log: the target path of every member installed, its date line, and error
// lines. An error line closes the log for the rest of the run. Lines end with CR LF, as DOS text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace meridune {

struct InstallLogRecord {
  pc::dos::Handle Handle = 0;
  bool Open = false;
};
extern InstallLogRecord InstallLog;

// The log named by SetLogFileTo, or [InstallationDirectory]\LOGFILE (kept as the name for later
// runs; that directory is made first), with its runs of backslashes collapsed, opened for
// appending with its "==========" line. A log that cannot be opened is the warning of message 164,
// after which the run ends.
void OpenInstallLog();
void WriteLogLine(std::string_view text);
// Five blanks and the text; the log is closed afterwards.
void WriteLogErrorLine(std::string_view text);
// "  MM/DD/YY  hh:mm:ss  size" of a member's date and time words.
std::string LogDateLine(std::uint16_t date, std::uint16_t time, std::uint32_t size);
void CloseInstallLog();

}  // namespace meridune

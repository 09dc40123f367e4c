/*
 * Appends text lines to a log file through the one handle kept in InstallLog. OpenInstallLog has
 * to run first: while InstallLog.Open is false the write functions return without doing anything.
 * WriteLogErrorLine closes the log behind its line, so later lines are dropped unless it is opened
 * again.
 */
#include "meridune/library/install_log.h"

#include <cstdio>

#include "meridune/machine/directory_tests.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/directory_primitives.h"
#include "platform/program.h"

namespace meridune {

InstallLogRecord InstallLog;

void OpenInstallLog() {
  // A reference, so the default name and its collapsed form are both stored back into RunSettings.
  std::string& name = RunSettings.InstallationLogName;
  if (name.empty()) {
    name = (SystemValues.InstallationDirectory + "\\LOGFILE").substr(0, kLogFileNameLimit);
    // The log goes into the installation directory, which a fresh installation has yet to make.
    if (!SystemValues.InstallationDirectory.empty()) MakeDirectoryPath(SystemValues.InstallationDirectory);
  }
  // An installation directory that is a drive's root ends in a backslash already: the joined name
  // would hold two, which DOS refuses.
  CollapseBackslashes(name);
  pc::dos::Handle handle = 0;
  std::uint32_t end = 0;
  // An existing log is opened first and created only if that fails, since creating it would
  // discard its earlier lines; the seek then moves writing to its end.
  bool open = pc::dos::OpenFile(name, pc::dos::kOpenWrite, handle) == 0;
  if (!open) open = pc::dos::CreateFile(name, 0, handle) == 0;
  if (open && pc::dos::SeekFile(handle, 0, pc::dos::kSeekEnd, end) != 0) {
    pc::dos::CloseFile(handle);
    open = false;
  }
  if (!open) {
    AskContinueAfterWarning(MessageText(164, {name}), ScriptPosition.CurrentLine + 1);
    pc::EndProgram(RunSettings.ExitCode);
  }
  InstallLog = {handle, true};
  WriteLogLine("==========");
}

void WriteLogLine(std::string_view text) {
  if (!InstallLog.Open) return;
  const std::string line = std::string(text) + "\r\n";
  std::size_t done = 0;
  pc::dos::WriteFile(InstallLog.Handle, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()), done);
}

void WriteLogErrorLine(std::string_view text) {
  if (!InstallLog.Open) return;
  WriteLogLine("     " + std::string(text));
  CloseInstallLog();
}

std::string LogDateLine(std::uint16_t date, std::uint16_t time, std::uint32_t size) {
  char line[64];
  const unsigned d = date, t = time;
  // Unpacks the DOS date and time words, whose seconds are in units of two: 7793 and 29637 print
  // as 03/17/95 and 14:30:10.
  std::snprintf(line, sizeof line, "  %02u/%02u/%02u  %02u:%02u:%02u  %lu", (d >> 5) & 15u, d & 31u, (d >> 9) + 80u,
                t >> 11, (t >> 5) & 63u, (t & 31u) * 2, static_cast<unsigned long>(size));
  return line;
}

void CloseInstallLog() {
  if (InstallLog.Open) pc::dos::CloseFile(InstallLog.Handle);
  // Resetting the record clears Open, so a second call closes nothing.
  InstallLog = {};
}

}  // namespace meridune

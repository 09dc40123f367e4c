/*
 * Reports on a running script in up to three independent ways: a free-memory figure, a log file
 * and a scrolling view of the variables. TraceStatement picks among them by the run settings. The
 * view is built as plain text lines and handed to the general scrolling list, whose look is set
 * through shared screen settings that are changed for the call and put back afterwards.
 */
#include "meridune/screen/statement_trace.h"

#include <cstdio>
#include <span>

#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/language_module.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/variables.h"
#include "meridune/machine/machine_queries.h"
#include "meridune/script/checked_alloc.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"

namespace meridune {

namespace {

constexpr std::size_t kViewLineLimit = 77;
constexpr int kViewRows = 5;
// A value typed in a password dialog is never shown.
constexpr std::string_view kHiddenValue = "\xF9\xF9\xF9\xF9\xF9\xF9\xF9\xF9";

// CurrentLine counts from 0 and people count from 1, so a CurrentLine of 11 is shown and logged as
// 12.
int ShownLine() { return ScriptPosition.CurrentLine + 1; }

// The values go through C varargs, so their types must match the format exactly; hence the casts
// to long and the c_str() calls made by the callers. snprintf cuts at the buffer's end, and the
// result is cut again to 77 characters. The longest text formats just reach that: 2 + 23 + 3 + 49
// and 2 + 12 + 3 + 60 are both 77.
template <typename... Values>
std::string Format(const char* format, Values... values) {
  char text[200];
  std::snprintf(text, sizeof text, format, values...);
  std::string line(text);
  if (line.size() > kViewLineLimit) line.resize(kViewLineLimit);
  return line;
}

void ShowFreeMemory() {
  MoveCursorTo(1, 1);
  // The fixed width of six lets a shorter figure cover the digits of a longer one before it.
  pc::dos::ConsoleWrite(Format("%6ld", static_cast<long>(GetFreeRunMemory())));
}

// One log line, the file opened and closed around it so that the log is whole whenever the run
// stops. Each failure is a warning, and the run goes on.
void LogStatement(const std::string& text) {
  const std::string& name = RunSettings.StatementLogName;
  pc::dos::Handle file{};
  std::uint8_t attributes = 0;
  // A failed attribute query is taken to mean that the log does not exist yet. Only then is it
  // created, so that an existing log keeps its earlier lines.
  if (pc::dos::GetAttributes(name, attributes) != 0) {
    if (pc::dos::CreateFile(name, 0, file) != 0) {
      AskContinueAfterWarning("Unable to create " + name, ShownLine());
      return;
    }
    pc::dos::CloseFile(file);
  }
  if (pc::dos::OpenFile(name, pc::dos::kOpenReadWrite, file) != 0) {
    AskContinueAfterWarning("Unable to open " + name, ShownLine());
    return;
  }
  const std::string line = std::to_string(ShownLine()) + ". " + text + "\r\n";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  std::uint32_t end = 0;
  std::size_t done = 0;
  // The seek makes each line an append. The byte count is compared as well, because DOS reports
  // success for a write cut short by a full disk.
  const bool written = pc::dos::SeekFile(file, 0, pc::dos::kSeekEnd, end) == 0 &&
                       pc::dos::WriteFile(file, bytes, done) == 0 && done == bytes.size();
  // Closed before the result is looked at, so that a failed write does not keep the handle open
  // while the warning waits.
  pc::dos::CloseFile(file);
  if (!written) AskContinueAfterWarning("Unable to write to " + name, ShownLine());
}

std::string TextValue(const TextVariable& variable) {
  // Tested before the value is looked at: the mask has a fixed length and tells neither how long a
  // hidden value is nor whether it is empty.
  if (variable.Secret) return std::string(kHiddenValue);
  return variable.Value.empty() ? " " : variable.Value;
}

void ShowScriptView(const std::string& text) {
  ScreenSettings& s = Screen;
  const int16_t popupBorder = s.PopupBorderStyle;
  const int16_t shadows = s.ShadowsOn;
  const int maxRows = WindowingState.MaxRows;
  // These must be set before the list opens, since the box code reads them while it draws. They
  // can go back only after the list returns, when its box is closed again. Five rows and the
  // double frame make a window seven rows high.
  s.PopupBorderStyle = kFrameDouble;
  s.ShadowsOn = 0;
  WindowingState.MaxRows = kViewRows;
  WindowingState.PendingHeader = " ScriptView " + std::string(30, '\xC4') + " \x18 \x19" + " PgUp PgDn Home End Esc CtrlX ";
  ShowScrollingList(1, 1, "NONE", ScriptViewLines(text), kScreenColumns);
  s.PopupBorderStyle = popupBorder;
  s.ShadowsOn = shadows;
  WindowingState.MaxRows = maxRows;
  WindowingState.PendingHeader.clear();
}

}  // namespace

std::vector<std::string> ScriptViewLines(const std::string& text) {
  const SystemValuesRecord& v = SystemValues;
  std::vector<std::string> lines{
      Format("%5i %-70.70s", ShownLine(), text.c_str()),
      Format("FreeRunMemory = %6ld", static_cast<long>(GetFreeRunMemory())),
      Format("P %-23.23s = %-12li", "[AdditionalSpaceRequired]", static_cast<long>(v.AdditionalSpaceRequired)),
      Format("P %-23.23s = %c", "[BootDrive]", v.BootDrive),
      Format("P %-23.23s = %-49.49s", "[InstallationDirectory]", v.InstallationDirectory.c_str()),
      Format("P %-23.23s = %-49.49s", "[InstallFromDirectory]", v.InstallFromDirectory.c_str()),
      Format("P %-23.23s = %c", "[InstallFromDrive]", RunSettings.InstallFromDrive),
      Format("P %-23.23s = %-49.49s", "[WindowsDirectory]", v.WindowsDirectory.c_str()),
  };
  // The bound keeps the index inside the table even when the script level is deeper. Levels are
  // listed from 0 upward, so the current level's variables come last.
  const int top = std::min<int>(ScriptPosition.ScriptLevel, ScriptLevelCount - 1);
  for (int level = 0; level <= top; ++level) {
    const LevelVariables& tables = VariableTables.Levels[static_cast<std::size_t>(level)];
    for (const NumberVariable& n : tables.Numbers)
      lines.push_back(Format("N %-12.12s = %-12li", n.Name.c_str(), static_cast<long>(n.Value)));
    for (const TextVariable& d : tables.Directories)
      lines.push_back(Format("D %-12.12s = %-60.60s", d.Name.c_str(), TextValue(d).c_str()));
    for (const TextVariable& t : tables.Texts)
      lines.push_back(Format("S %-12.12s = %-60.60s", t.Name.c_str(), TextValue(t).c_str()));
    // A logical value is shown as the yes or no key of the loaded language, not as a fixed letter.
    for (const LogicalVariable& l : tables.Logicals)
      lines.push_back(Format("L %-12.12s = %c", l.Name.c_str(), l.Value ? LanguageModule.YesKey : LanguageModule.NoKey));
  }
  return lines;
}

void TraceStatement(const std::optional<std::string>& text) {
  // This comes before the test for a text, so the figure is renewed even when there is no
  // statement to show. The log goes before the view, so the statement is already in the file while
  // the view waits for keys.
  if (RunSettings.DebugFlags & kFreeMemoryLine) ShowFreeMemory();
  if (!text) return;
  if (RunSettings.DebugFlags & kStatementLog) LogStatement(*text);
  if (RunSettings.TraceOn) ShowScriptView(*text);
}

}  // namespace meridune

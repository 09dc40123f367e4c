#include "meridune/script/script_errors.h"

#include <array>
#include <string>

#include "meridune/common/key_names.h"
#include "meridune/script/checked_alloc.h"
#include "meridune/script/country_case.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/language_module.h"
#include "meridune/script/message_text.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "meridune/script/variables.h"
#include "meridune/script/windowing_state.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/program.h"

namespace meridune {

std::uint16_t ScriptErrorCode = 0;

namespace {

constexpr int kOutOfMemoryCode = 126;
constexpr int kReportShifted = 2000;


// The level a report is being made at, while it is made. A report that starts again at the same
// level (a message that cannot be fetched, a box that cannot be drawn) must not loop: it ends the
// run at once. A procedure bound to the key the report waits for runs at a level of its own.
struct ReportInProgress {
  static inline int level = -1;
  int saved;
  ReportInProgress() : saved(level) { level = ScriptPosition.ScriptLevel; }
  ~ReportInProgress() { level = saved; }
  static bool Active() { return level == ScriptPosition.ScriptLevel; }
};

std::string Decimal(long value) { return std::to_string(value); }

[[noreturn]] void EndLevelWithCode(std::uint16_t code) {
  ScriptErrorCode = code;
  throw NestedLevelEnd{};
}

// Yes or no at the console, upper-cased; Ctrl-X ends the run at once.
bool ConsoleYesNo() {
  const char yes = LanguageModule.YesKey;
  const char no = LanguageModule.NoKey;
  for (;;) {
    std::uint16_t key = GetKeyOf(1);
    if (key == kKeyCtrlX) pc::EndProgram(255);
    if (key > 0xFF) continue;
    char c = UpperCaseChar(static_cast<char>(key));
    if (c == yes) return true;
    if (c == no) return false;
  }
}

}  // namespace

std::string ErrorTextOfRecord(std::string_view record) {
  record = record.substr(0, std::min<std::size_t>(record.size(), kErrorRecordSize - 1));
  if (record.size() <= 5) return "";
  std::string_view text = record.substr(5);
  text = text.substr(0, text.find('\r'));
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::optional<std::string> ReadErrorText(int errorNumber) {
  std::string path = ScriptSources.ContainerDirectory + "\\listerrs.idx";
  std::string folded;
  for (char c : path)
    if (c != '\\' || folded.empty() || folded.back() != '\\') folded += c;
  pc::dos::Handle file{};
  if (pc::dos::OpenFile(folded, pc::dos::kOpenRead, file) != 0) return std::nullopt;
  std::array<std::uint8_t, kErrorRecordSize - 1> buffer{};
  std::size_t done = 0;
  std::uint32_t position = 0;
  const auto offset = static_cast<std::uint32_t>(errorNumber) * kErrorRecordSize;
  bool read = pc::dos::SeekFile(file, static_cast<std::int32_t>(offset), pc::dos::kSeekStart, position) == 0 &&
              pc::dos::ReadFile(file, buffer, done) == 0;
  pc::dos::CloseFile(file);
  // A record past the end of the file has no text: the report goes without the line.
  if (!read || done <= 5) return std::nullopt;
  return ErrorTextOfRecord(std::string_view(reinterpret_cast<const char*>(buffer.data()), done));
}

void PrintMessageLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string_view shown = line;
    if (!shown.empty() && shown.front() == '.') shown.remove_prefix(std::min<std::size_t>(2, shown.size()));
    pc::dos::ConsoleWrite("\n" + std::string(shown));
  }
  pc::dos::ConsoleWrite("\n");
}

void ReportScriptError(int errorNumber, int line) {
  if (ReportInProgress::Active()) StopWithErrorCode(kReportShifted + errorNumber, ScriptExitCode(31));
  ReportInProgress reporting;
  std::vector<std::string> lines{MessageText(129, {Decimal(line)}), " ",
                                 MessageText(210, {Decimal(kReportShifted + errorNumber)})};
  if (std::optional<std::string> text = ReadErrorText(errorNumber)) lines.push_back(*text);
  lines.push_back(" ");
  lines.push_back(MessageText(125));
  const bool nested = ScriptPosition.ScriptLevel > 0;
  if (WindowingUp) {
    ShowScriptErrorBoxOf(lines);
  } else {
    PrintMessageLines(lines);
    // Nested levels run only once the windows are up; without them no key is asked for there.
    if (!nested) GetKeyOf(0);
  }
  if (nested) EndLevelWithCode(static_cast<std::uint16_t>(errorNumber));
  pc::EndProgram(ScriptExitCode(31));
}

void Fail(int errorNumber) { ReportScriptError(errorNumber, ScriptPosition.CurrentLine + 1); }

void AskContinueAfterWarning(std::string_view text, int line) {
  std::vector<std::string> lines{MessageText(128), MessageText(129, {Decimal(line)}), std::string(text),
                                 MessageText(113)};
  if (!WindowingUp) {
    PrintMessageLines(lines);
    if (ConsoleYesNo()) return;
    ExitScript(false);
  }
  if (AskYesNoInAttentionOf(lines)) return;
  if (ScriptPosition.ScriptLevel > 0) {
    ScriptErrorCode = kDeclinedWarningCode;
    LevelEndRequested = true;  // the current statement is the level's last
    return;
  }
  ExitScript(false);
}

void ReportNamedErrorAndStop(int errorNumber, std::string_view name, int line) {
  std::string text = "\nError line " + Decimal(line) + ": (" + std::string(name) + "): " +
                     Decimal(kReportShifted + errorNumber);
  if (WindowingUp) {
    try {
      ShowAttentionMessageOf(text.substr(1));
    } catch (const NestedLevelEnd&) {
      // A key-bound procedure failed in the wait: the run ends all the same.
    }
  } else {
    pc::dos::ConsoleWrite(text);
  }
  // A fatal error ends with 31 with the windows up too: the run must not look like a success. The
  // 31 of variable-definition errors is fixed: an assigned exit code does not replace it.
  pc::EndProgram(31);
}

void ReportNamedWarning(int errorNumber, std::string_view name, int line) {
  std::string text = "\n(" + std::string(name) + "): " + Decimal(kReportShifted + errorNumber) + " on line " +
                     Decimal(line);
  if (WindowingUp) {
    AskContinueAfterWarning(text.substr(1), line);
  } else {
    pc::dos::ConsoleWrite(text);
  }
  ++VariableTables.DefinitionErrorCount;  // the definitions print the count
}

void ReportVariableTypeError(int errorNumber, std::string& name, int line) {
  name.resize(SkipWord(name, 0));
  AskContinueAfterWarning("Error (" + name + "): " + Decimal(kReportShifted + errorNumber), line);
  pc::EndProgram(ScriptExitCode(31));
}

void StopUnallocated() {
  if (!WindowingUp) {
    pc::dos::ConsoleWrite("\nError Code: " + Decimal(kOutOfMemoryCode) + "\n");
    pc::EndProgram(ScriptExitCode(255));
  }
  StopOutOfMemory();
}

}  // namespace meridune

/*
 * Assigns a fresh value to each global record of a run, grouped as script, screen, machine and
 * library. It works by assignment alone and calls no service of the engine, so nothing is drawn or
 * detected here. The next StartEngine fills the records again from its command line and its
 * detection. A new global that a run changes needs a line here, or its value leaks into the next
 * run.
 */
#include "meridune/engine/engine_state.h"

#include "meridune/library/copy_commands.h"
#include "meridune/library/copy_executor.h"
#include "meridune/library/directory_pages.h"
#include "meridune/library/file_queue.h"
#include "meridune/library/install_log.h"
#include "meridune/library/library_state.h"
#include "meridune/library/member_copy.h"
#include "meridune/common/path_parts.h"
#include "meridune/library/volumes.h"
#include "meridune/library/wildcard_pattern.h"
#include "meridune/screen/button_procedure.h"
#include "meridune/script/checked_alloc.h"
#include "meridune/screen/input_fields.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/menu_commands.h"
#include "meridune/screen/page_file.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/script_level_context.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/button_bindings.h"
#include "meridune/script/command_line.h"
#include "meridune/script/compiler.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/language_module.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/nested_scripts.h"
#include "meridune/script/option_words.h"
#include "meridune/script/read_progress.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/script/support_information.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "meridune/script/windowing_state.h"
#include "meridune/screen/critical_error.h"
#include "meridune/system/drive_choice.h"
#include "meridune/machine/drive_map.h"
#include "meridune/system/edit_lines.h"
#include "meridune/system/file_switches.h"
#include "meridune/machine/hardware_profile.h"
#include "meridune/system/program_execution.h"
#include "meridune/system/text_file_examination.h"

namespace meridune {

// Meant for the time between two runs: the call stack, window stack and script position of a
// running script would vanish under it.
void ResetEngineState() {
  // Start-up and the script.
  RunSettings = {};
  CommandLineSlots = {};
  // A TooLongWord left over from the last run would make the next StartEngine refuse its command
  // line.
  StartupWords = {};
  ScriptSources = {};
  LineReader = {};
  ReadProgress = {};
  CompilerState = {};
  LoadedScriptTable = {};
  ScriptPosition = {};
  StatementsRun = 0;
  StatementCopy.clear();
  ArgumentOffsets = {};
  IfFlags.fill(0);
  SelectorFlags.fill(0);
  CallStack = {};
  LevelEndRequested = false;
  ScriptErrorCode = 0;
  PendingFatalText.clear();
  // With no bit set, every INPROGRESS condition keyword is false.
  CommandInProgressFlags = 0;
  // Zero is DONTCARE to the COMPLETIONSTATUS keyword.
  CompletionStatus = 0;
  CenterEnabled = 0;
  ExpansionSwitches = {};
  VariableTables = {};
  SystemValues = {};
  // Also makes the keywords that ask about modified files false again.
  SystemFileEditState = {};
  // Otherwise the next script's error box could show the support lines of the previous script.
  SupportInformation = {};
  ButtonBinding = {};
  LanguageModule = {};
  CountryCase = {};

  // The screen.
  WindowingUp = false;
  Screen = {};
  CursorState = {};
  WindowStack = {};
  WindowingState = {};
  ScreenRunState = {};
  CriticalErrorPopup = {};
  ScriptLevelContext = {};
  InputSwitches = {};
  MenuOptions = {};
  PageFile = {};
  InButtonProcedure = 0;
  OutOfMemory = false;

  // The machine and the system's services.
  HardwareProfile = {};
  // Drops the class and media that a forced installation drive wrote into its entry.
  DriveMap = {};
  DriveCounts = {};
  DriveChoiceOptions = 0;
  NetworkDriveAccepted = 0;
  CriticalErrorState = {};
  FileSwitches = {};
  EditList = {};
  ExaminedTextFile = {};
  DosExitCode = 0;
  DosErrorCode = 0;

  // The library and the copy.
  LibraryState = {};
  VolumeNames = {};
  TempDirectory = {};
  // ShowScriptErrorBox reads the queued count, so a stale one would bring up its reminder without
  // cause.
  QueueState = {};
  WildcardPattern = {};
  PathParts = {};
  CopyBuffers = {};
  MemberCopy = {};
  ExecutorState = {};
  InstallLog = {};
  CopyDisplayOptions = 0;
}

}  // namespace meridune

#include "meridune/engine/engine_binding.h"

#include "meridune/engine/command_handlers.h"
#include "meridune/engine/condition_keywords.h"
#include "meridune/engine/script_error_box.h"
#include "meridune/engine/value_functions.h"
#include "meridune/library/file_queue.h"
#include "meridune/library/library_run.h"
#include "meridune/machine/hardware_profile.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/script_level_context.h"
#include "meridune/screen/statement_trace.h"
#include "meridune/script/conditions.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/in_text_functions.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/language_module.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_reader.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/windowing_state.h"
#include "meridune/system/full_path_to.h"
#include "meridune/system/text_file_examination.h"

namespace meridune {

namespace {

void ShowCentredMessageAndWait(const std::vector<std::string>& lines) { ShowMessageAndWait(-1, -1, "NONE", lines); }

bool AskYesNoInAttention(const std::vector<std::string>& lines) {
  PopupInAttentionColours attention;
  return AskYesNo(-1, -1, "NONE", lines);
}

bool DosBefore30() { return HardwareProfile.DosBefore30(); }

}  // namespace

void TakeBootDrive() {
  DetectBootDrive();
  SystemValues.BootDrive = HardwareProfile.BootDrive;
  SystemValues.WindowsDirectory = HardwareProfile.WindowsDirectory;
}

void PrepareRun() {
  TakeBootDrive();
  OpenLibraryForRun();
  ScreenRunState.OneMomentSilent = false;
  if (RunSettings.QueueFromCommandLine) BuildQueueScriptFromCommandLine();
}

void BindEngine() {
  // The interpreter: the command table's handlers, the run's start and the statement trace.
  BindCommandHandlers();
  PrepareRunOf = PrepareRun;
  TraceStatementOf = TraceStatement;
  // Expansion and conditions: the value functions, the in-text and line functions, the keywords.
  ValueFunctionPassOf = ReplaceFirstValueFunction;
  EvaluateFullPathToOf = EvaluateFullPathTo;
  EvaluateLineFunctionOf = EvaluateLineFunction;
  EvaluateLineNumberFunctionOf = EvaluateLineNumberFunction;
  EvaluateConditionKeywordOf = EvaluateConditionKeyword;
  IsConditionKeywordOf = IsConditionKeyword;
  // What the core shows and reads once the windows are up, and what a nested level keeps.
  GetKeyOf = GetKey;
  ShowMessageAndWaitOf = ShowCentredMessageAndWait;
  ShowAttentionBoxAndWaitOf = ShowAttentionBoxAndWait;
  ShowAttentionMessageOf = ShowAttentionMessage;
  AskYesNoInAttentionOf = AskYesNoInAttention;
  ShowScriptErrorBoxOf = ShowScriptErrorBox;
  MessageWidthOf = MessageWidth;
  EnterLevelScreenOf = EnterLevelScreen;
  LeaveLevelScreenOf = LeaveLevelScreen;
  // Facts of the machine and of the queue that the core reads.
  DosBefore30Of = DosBefore30;
  QueuedFileCountOf = QueuedFileCount;
}

}  // namespace meridune

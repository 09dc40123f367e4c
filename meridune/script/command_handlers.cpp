/*
 * Connects the script's command words to the functions that carry them out. BuildHandlerTable
 * takes a list of names and handlers, has each name turned into its command table index while
 * compiling, and spreads the handlers over an array addressed by that index. The finished array is
 * CommandHandlers, so finding a handler takes one subscript and no name comparison. The indices
 * come from CommandNameTable, so a change of order there moves the handlers along at the next
 * build without an edit here.
 */
#include "meridune/script/command_handlers.h"

#include <utility>

#include "meridune/library/copy_commands.h"
#include "meridune/library/media_commands.h"
#include "meridune/library/queue_commands.h"
#include "meridune/screen/dialog_commands.h"
#include "meridune/screen/menu_commands.h"
#include "meridune/screen/screen_commands.h"
#include "meridune/script/button_bindings.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/language_module.h"
#include "meridune/script/nested_scripts.h"
#include "meridune/script/support_information.h"
#include "meridune/script/switch_commands.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "meridune/system/file_switches.h"
#include "meridune/system/machine_commands.h"
#include "meridune/system/modify_blocks.h"
#include "meridune/system/program_commands.h"

namespace meridune {

namespace {

// Handlers plug in here, by command name, as they are built.
std::array<CommandHandler, LastHandlerIndex + 1> BuildHandlerTable() {
  // The order of this list does not matter, since the index alone decides the slot: Beep is entry
  // 8 and lands in table[8], and TextBox (161) may stand before Speak (159). Several names may
  // share one handler, as Run, DOSCommand and OSCommand do, or EndScript and SoLong. Keep each
  // name to one line; if it stood twice, the later line would replace the earlier one without any
  // message.
  const std::pair<std::uint16_t, CommandHandler> entries[] = {
      {IndexOf(".C"), HandleDotCommand},
      {IndexOf(".I"), HandleDotCommand},
      {IndexOf(".L"), HandleDotCommand},
      {IndexOf(".R"), HandleDotCommand},
      {IndexOf(".T"), HandleDotCommand},
      {IndexOf("Beep"), HandleBeep},
      {IndexOf("ClearScreen"), HandleClearScreen},
      {IndexOf("DefineDrive"), HandleDefineDrive},
      {IndexOf("DefineVariables"), RunDefineVariables},
      {IndexOf("Delay"), HandleDelay},
      {IndexOf("Dialog"), HandleDialog},
      {IndexOf("Do"), HandleDo},
      {IndexOf("DOSCommand"), HandleRun},
      {IndexOf("Else"), HandleElse},
      {IndexOf("EndProcedure"), HandleEndProcedure},
      {IndexOf("EndScript"), HandleEndScript},
      {IndexOf("ExecuteScript"), HandleExecuteScript},
      {IndexOf("Exit"), HandleEndProcedure},
      {IndexOf("ExitToDOS"), HandleExitToDos},
      {IndexOf("ForceError"), HandleForceError},
      {IndexOf("GetMenuChoice"), HandleGetMenuChoice},
      {IndexOf("GetQuedFiles"), HandleGetQuedFiles},
      {IndexOf("GoTo"), HandleGoTo},
      {IndexOf("If"), HandleIf},
      {IndexOf("InCase"), HandleInCase},
      {IndexOf("InstallSeries"), HandleInstallSeries},
      {IndexOf("LetButton"), HandleLetButton},
      {IndexOf("LoadScript"), HandleLoadScript},
      {IndexOf("Logging"), HandleLogging},
      {IndexOf("ModifyAutoexecBat"), HandleModifyAutoexecBat},
      {IndexOf("ModifyConfigSys"), HandleModifyConfigSys},
      {IndexOf("ModifyStartupCmd"), HandleModifyStartupCmd},
      {IndexOf("ModifyTextFile"), HandleModifyTextFile},
      {IndexOf("OSCommand"), HandleRun},
      {IndexOf("PopUp"), HandlePopUp},
      {IndexOf("PressAnyKey"), HandlePressAnyKey},
      {IndexOf("Procedure"), HandleProcedure},
      {IndexOf("QueAllFiles"), HandleQueAllFiles},
      {IndexOf("QueFileGroup"), HandleQueFileGroup},
      {IndexOf("QueFiles"), HandleQueFiles},
      {IndexOf("RejectActiveDevices"), HandleRejectActiveDevices},
      {IndexOf("Return"), HandleReturn},
      {IndexOf("Run"), HandleRun},
      {IndexOf("SetAttentionAttrTo"), HandleSetAttentionAttrTo},
      {IndexOf("SetBackgroundCharTo"), HandleSetBackgroundCharTo},
      {IndexOf("SetBetaTestMode"), HandleSetBetaTestMode},
      {IndexOf("SetBottomLineAttrTo"), HandleSetBottomLineAttrTo},
      {IndexOf("SetBottomLineTo"), HandleSetBottomLineTo},
      {IndexOf("SetCurrentMediaTo"), HandleSetCurrentMediaTo},
      {IndexOf("SetDirectVideo"), HandleSetDirectVideo},
      {IndexOf("SetDisplayModeTo"), HandleSetDisplayModeTo},
      {IndexOf("SetExitMessageTo"), HandleSetExitMessageTo},
      {IndexOf("SetLogFileTo"), HandleSetLogFileTo},
      {IndexOf("SetMainBorderTo"), HandleSetMainBorderTo},
      {IndexOf("SetModifyModeTo"), HandleSetModifyModeTo},
      {IndexOf("SetMonoMenuAttrTo"), HandleSetMonoMenuAttrTo},
      {IndexOf("SetOneMoment"), HandleSetOneMoment},
      {IndexOf("SetPopupAttrTo"), HandleSetPopupAttrTo},
      {IndexOf("SetPopupBorderTo"), HandleSetPopupBorderTo},
      {IndexOf("SetReplacementInquiry"), HandleSetReplacementInquiry},
      {IndexOf("SetScreenAttrTo"), HandleSetScreenAttrTo},
      {IndexOf("SetShadowAttrTo"), HandleSetShadowAttrTo},
      {IndexOf("SetShadows"), HandleSetShadows},
      {IndexOf("SetSound"), HandleSetSound},
      {IndexOf("SetTopLineAttrTo"), HandleSetTopLineAttrTo},
      {IndexOf("SetTopLineTo"), HandleSetTopLineTo},
      {IndexOf("SetTraceMode"), HandleSetTraceMode},
      {IndexOf("SetExpansionOverride"), HandleSetExpansionOverride},
      {IndexOf("SoLong"), HandleEndScript},
      {IndexOf("TextBox"), HandleTextBox},
      {IndexOf("Speak"), HandleSpeak},
      {IndexOf("UnQueAllFiles"), HandleUnQueAllFiles},
      {IndexOf("UnQueFileGroup"), HandleUnQueFileGroup},
      {IndexOf("UnQueFiles"), HandleUnQueFiles},
      {IndexOf("VerifyCorrectMedia"), HandleVerifyCorrectMedia},
  };
  // The braces start every slot off empty, and a command that is not listed above stays that way:
  // Arc, entry 7, has no handler. Code that calls through the table has to allow for an empty
  // slot.
  std::array<CommandHandler, LastHandlerIndex + 1> table{};
  // The subscript is not range checked. IndexOf also accepts the assignable variables, entries 175
  // to 193, but the array ends at LastHandlerIndex, 174, so only names of commands may be listed.
  for (const auto& [index, handler] : entries) table[index] = handler;
  return table;
}

}  // namespace

// Filled while the program's static objects are set up. The order of that set-up between source
// files is not fixed, so the initialiser of a static object elsewhere must not read this table.
std::array<CommandHandler, LastHandlerIndex + 1> CommandHandlers = BuildHandlerTable();

}  // namespace meridune

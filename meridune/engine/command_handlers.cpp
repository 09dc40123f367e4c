/*
 * Ties script command names to the functions that carry them out. BindCommandHandlers builds a
 * complete table from two lists, one pairing names with handlers and one of names that are
 * refused, and puts it in CommandHandlers in a single assignment. IndexOf turns each name into its
 * slot number, so nothing here depends on the numbers themselves or on the order in which the
 * names are listed. A refused name gets a handler that raises an error, while a name in neither
 * list keeps an empty slot. The binding has to be done before a command is looked up in the table.
 */
#include "meridune/engine/command_handlers.h"

#include <utility>

#include "meridune/library/copy_commands.h"
#include "meridune/library/media_commands.h"
#include "meridune/system/plain_copy.h"
#include "meridune/library/queue_commands.h"
#include "meridune/screen/dialog_commands.h"
#include "meridune/screen/menu_commands.h"
#include "meridune/screen/screen_commands.h"
#include "meridune/script/button_bindings.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/language_module.h"
#include "meridune/script/counter_commands.h"
#include "meridune/script/nested_scripts.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/support_information.h"
#include "meridune/script/switch_commands.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "meridune/system/file_commands.h"
#include "meridune/system/file_switches.h"
#include "meridune/library/installation_commands.h"
#include "meridune/system/machine_commands.h"
#include "meridune/system/modify_blocks.h"
#include "meridune/system/path_commands.h"
#include "meridune/system/program_commands.h"
#include "meridune/system/text_file_examination.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {

// Stands in the slot of every refused name, so running such a command ends in a definite script
// error and not in a call through an empty slot. It takes no argument and raises the same error
// number for all of them, so the number alone does not tell which command was refused.
void HandleNotSupported() { Fail(NotSupportedError); }

// Each handler plugs in here by its command name.
std::array<CommandHandler, LastHandlerIndex + 1> BuildHandlerTable() {
  // The table keeps the handler and not the name, so names that share a handler reach the same
  // function with nothing from here to tell them apart. DOSCommand, OSCommand and Run all lead to
  // HandleRun, Exit is another name for EndProcedure, SoLong another for EndScript, and the five
  // dot commands meet in HandleDotCommand. A handler that must treat its names differently has to
  // learn the name elsewhere. To add a command, give it one line here; if a name were listed
  // twice, the later line would win.
  const std::pair<std::uint16_t, CommandHandler> entries[] = {
      {IndexOf(".C"), HandleDotCommand},
      {IndexOf(".I"), HandleDotCommand},
      {IndexOf(".L"), HandleDotCommand},
      {IndexOf(".R"), HandleDotCommand},
      {IndexOf(".T"), HandleDotCommand},
      {IndexOf("AppendFile"), HandleAppendFile},
      {IndexOf("Beep"), HandleBeep},
      {IndexOf("BrowseFile"), HandleBrowseFile},
      {IndexOf("ChangeDirectoryTo"), HandleChangeDirectoryTo},
      {IndexOf("ClearScreen"), HandleClearScreen},
      {IndexOf("CloseCopyWindow"), CloseCopyWindow},
      {IndexOf("CopyFiles"), HandleCopyFiles},
      {IndexOf("CreateDirectoryIfNecessary"), HandleCreateDirectoryIfNecessary},
      {IndexOf("CreateFile"), HandleCreateFile},
      {IndexOf("DecrementNumber"), HandleDecrementNumber},
      {IndexOf("DecrementString"), HandleDecrementString},
      {IndexOf("DefineDrive"), HandleDefineDrive},
      {IndexOf("DefineVariables"), RunDefineVariables},
      {IndexOf("Delay"), HandleDelay},
      {IndexOf("DeleteDirectory"), HandleDeleteDirectory},
      {IndexOf("DeleteFiles"), HandleDeleteFiles},
      {IndexOf("DetermineInstallationDirectory"), HandleDetermineInstallationDirectory},
      {IndexOf("DetermineInstallationDrive"), HandleDetermineInstallationDrive},
      {IndexOf("DirectoryInquiry"), HandleDirectoryInquiry},
      {IndexOf("Dialog"), HandleDialog},
      {IndexOf("Do"), HandleDo},
      {IndexOf("DOSCommand"), HandleRun},
      {IndexOf("Else"), HandleElse},
      {IndexOf("EndProcedure"), HandleEndProcedure},
      {IndexOf("EndScript"), HandleEndScript},
      {IndexOf("ExamineTextFile"), HandleExamineTextFile},
      {IndexOf("ExecuteScript"), HandleExecuteScript},
      {IndexOf("Exit"), HandleEndProcedure},
      {IndexOf("ExitToDOS"), HandleExitToDos},
      {IndexOf("ForceError"), HandleForceError},
      {IndexOf("ForgetTextFile"), HandleForgetTextFile},
      {IndexOf("GetMenuChoice"), HandleGetMenuChoice},
      {IndexOf("GetQuedFiles"), HandleGetQuedFiles},
      {IndexOf("GoTo"), HandleGoTo},
      {IndexOf("GoToXY"), HandleGoToXY},
      {IndexOf("If"), HandleIf},
      {IndexOf("InCase"), HandleInCase},
      {IndexOf("IncrementNumber"), HandleIncrementNumber},
      {IndexOf("IncrementString"), HandleIncrementString},
      {IndexOf("InstallSeries"), HandleInstallSeries},
      {IndexOf("LetButton"), HandleLetButton},
      {IndexOf("LoadScript"), HandleLoadScript},
      {IndexOf("Logging"), HandleLogging},
      {IndexOf("ModifyAutoexecBat"), HandleModifyAutoexecBat},
      {IndexOf("ModifyConfigSys"), HandleModifyConfigSys},
      {IndexOf("ModifyStartupCmd"), HandleModifyStartupCmd},
      {IndexOf("ModifyTextFile"), HandleModifyTextFile},
      {IndexOf("NoSysFileConfirmation"), HandleNoSysFileConfirmation},
      {IndexOf("OpenCopyWindow"), HandleOpenCopyWindow},
      {IndexOf("OSCommand"), HandleRun},
      {IndexOf("PopUp"), HandlePopUp},
      {IndexOf("PressAnyKey"), HandlePressAnyKey},
      {IndexOf("Procedure"), HandleProcedure},
      {IndexOf("QueAllFiles"), HandleQueAllFiles},
      {IndexOf("QueFileGroup"), HandleQueFileGroup},
      {IndexOf("QueFiles"), HandleQueFiles},
      {IndexOf("RejectActiveDevices"), HandleRejectActiveDevices},
      {IndexOf("RenameFile"), HandleRenameFile},
      {IndexOf("Return"), HandleReturn},
      {IndexOf("Run"), HandleRun},
      {IndexOf("SetAllowEscape"), HandleSetAllowEscape},
      {IndexOf("SetAllowExit"), HandleSetAllowExit},
      {IndexOf("SetAttentionAttrTo"), HandleSetAttentionAttrTo},
      {IndexOf("SetBackgroundCharTo"), HandleSetBackgroundCharTo},
      {IndexOf("SetBackupModeTo"), HandleSetBackupModeTo},
      {IndexOf("SetBetaTestMode"), HandleSetBetaTestMode},
      {IndexOf("SetBottomLineAttrTo"), HandleSetBottomLineAttrTo},
      {IndexOf("SetBottomLineTo"), HandleSetBottomLineTo},
      {IndexOf("SetCheckMarks"), HandleSetCheckMarks},
      {IndexOf("SetClearScreenOnExit"), HandleSetClearScreenOnExit},
      {IndexOf("SetCompletionStatusTo"), HandleSetCompletionStatusTo},
      {IndexOf("SetCreateDirectorySignal"), HandleSetCreateDirectorySignal},
      {IndexOf("SetCurrentMediaTo"), HandleSetCurrentMediaTo},
      {IndexOf("SetDirectVideo"), HandleSetDirectVideo},
      {IndexOf("SetDisplayModeTo"), HandleSetDisplayModeTo},
      {IndexOf("SetExitMessageTo"), HandleSetExitMessageTo},
      {IndexOf("SetExpansionOverride"), HandleSetExpansionOverride},
      {IndexOf("SetFileAttrTo"), HandleSetFileAttrTo},
      {IndexOf("SetLogFileTo"), HandleSetLogFileTo},
      {IndexOf("SetMainBorderTo"), HandleSetMainBorderTo},
      {IndexOf("SetModifyModeTo"), HandleSetModifyModeTo},
      {IndexOf("SetMonoMenuAttrTo"), HandleSetMonoMenuAttrTo},
      {IndexOf("SetOneMoment"), HandleSetOneMoment},
      {IndexOf("SetPopupAttrTo"), HandleSetPopupAttrTo},
      {IndexOf("SetPopupBorderTo"), HandleSetPopupBorderTo},
      {IndexOf("SetReadOnlyInquiry"), HandleSetReadOnlyInquiry},
      {IndexOf("SetReplacementInquiry"), HandleSetReplacementInquiry},
      {IndexOf("SetScreenAttrTo"), HandleSetScreenAttrTo},
      {IndexOf("SetShadowAttrTo"), HandleSetShadowAttrTo},
      {IndexOf("SetShadows"), HandleSetShadows},
      {IndexOf("SetSound"), HandleSetSound},
      {IndexOf("SetSupportInformation"), HandleSetSupportInformation},
      {IndexOf("SetTopLineAttrTo"), HandleSetTopLineAttrTo},
      {IndexOf("SetTopLineTo"), HandleSetTopLineTo},
      {IndexOf("SetTraceMode"), HandleSetTraceMode},
      {IndexOf("SoLong"), HandleEndScript},
      {IndexOf("TextBox"), HandleTextBox},
      {IndexOf("Speak"), HandleSpeak},
      {IndexOf("UnQueAllFiles"), HandleUnQueAllFiles},
      {IndexOf("UnQueFileGroup"), HandleUnQueFileGroup},
      {IndexOf("UnQueFiles"), HandleUnQueFiles},
      {IndexOf("VerifyCorrectMedia"), HandleVerifyCorrectMedia},
  };
  // Commands the compiler accepts and the engine does not carry out (.I is the dot commands').
  const std::uint16_t refused[] = {
      IndexOf("BuildPVL"), IndexOf("BuildProgramGroup"), IndexOf("CallDLL"), IndexOf("Chord"),
      IndexOf("DialogResource"), IndexOf("Ellipse"), IndexOf("HideBitMap"), IndexOf("LoadDLL"), IndexOf("MediaCount"),
      IndexOf("MediaIsEmpty"), IndexOf("MediaIsFormatted"), IndexOf("MediaIsWriteProtected"), IndexOf("MoveTo"),
      IndexOf("Pie"), IndexOf("Reboot"), IndexOf("Rectangle"), IndexOf("RemoveBitmap"), IndexOf("RoundRectangle"),
      IndexOf("SizeOfGroup"), IndexOf("SizeOfQueForMedia"), IndexOf("SetBackdrop"), IndexOf("SetBackgroundColor"),
      IndexOf("SetCoordinatesTo"), IndexOf("SetCustomControls"), IndexOf("SetDefaultBitmap"), IndexOf("SetDithering"),
      IndexOf("SetMouseCursor"), IndexOf("ShowBitmap"), IndexOf("ShowWindow"), IndexOf("TextFileModified"),
      IndexOf("TextLineCount"), IndexOf("TextOut"), IndexOf("UnLoadBitMap"), IndexOf("UnLoadDLL"),
      IndexOf("UpDateWindow"), IndexOf("WritePrivateProfileString"), IndexOf("WriteProfileString"),
  };
  // The braces matter: they start every slot out empty, so an index that neither list names holds
  // no handler instead of an indeterminate value. The size is LastHandlerIndex + 1 because that
  // index is itself a valid slot: if it were 9, the table would have ten slots, 0 to 9.
  std::array<CommandHandler, LastHandlerIndex + 1> table{};
  // Subscripting a std::array is not range-checked, so every index in both lists must be at most
  // LastHandlerIndex. A command whose index lies beyond it needs that constant raised first, or
  // this would write past the table.
  for (const auto& [index, handler] : entries) table[index] = handler;
  // This pass runs second, so a name standing in both lists would end up refused, its real handler
  // overwritten. When a refused command gains a handler, take its name out of the refused list as
  // well as adding it to the entries above.
  for (std::uint16_t index : refused) table[index] = HandleNotSupported;
  return table;
}

}  // namespace

// Replaces the whole table, so a slot changed by hand beforehand is lost, and a repeated call
// gives the same bindings again. The new table is finished before the assignment starts, so
// CommandHandlers is never filled from a half-built one.
void BindCommandHandlers() { CommandHandlers = BuildHandlerTable(); }

}  // namespace meridune

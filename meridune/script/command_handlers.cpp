#include "meridune/script/command_handlers.h"

#include <utility>

#include "meridune/screen/screen_commands.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "meridune/system/text_file_examination.h"

namespace meridune {

namespace {

// Handlers plug in here, by command name, as they are built.
std::array<CommandHandler, LastHandlerIndex + 1> BuildHandlerTable() {
  const std::pair<std::uint16_t, CommandHandler> entries[] = {
      {IndexOf("ClearScreen"), HandleClearScreen},
      {IndexOf("DefineVariables"), RunDefineVariables},
      {IndexOf("Do"), HandleDo},
      {IndexOf("Else"), HandleElse},
      {IndexOf("EndProcedure"), HandleEndProcedure},
      {IndexOf("EndScript"), HandleEndScript},
      {IndexOf("ExamineTextFile"), HandleExamineTextFile},
      {IndexOf("Exit"), HandleEndProcedure},
      {IndexOf("ForgetTextFile"), HandleForgetTextFile},
      {IndexOf("GoTo"), HandleGoTo},
      {IndexOf("If"), HandleIf},
      {IndexOf("InCase"), HandleInCase},
      {IndexOf("PressAnyKey"), HandlePressAnyKey},
      {IndexOf("Procedure"), HandleProcedure},
      {IndexOf("Return"), HandleReturn},
      {IndexOf("SetAttentionAttrTo"), HandleSetAttentionAttrTo},
      {IndexOf("SetBackgroundCharTo"), HandleSetBackgroundCharTo},
      {IndexOf("SetBottomLineAttrTo"), HandleSetBottomLineAttrTo},
      {IndexOf("SetBottomLineTo"), HandleSetBottomLineTo},
      {IndexOf("SetExitMessageTo"), HandleSetExitMessageTo},
      {IndexOf("SetMainBorderTo"), HandleSetMainBorderTo},
      {IndexOf("SetMonoMenuAttrTo"), HandleSetMonoMenuAttrTo},
      {IndexOf("SetPopupAttrTo"), HandleSetPopupAttrTo},
      {IndexOf("SetPopupBorderTo"), HandleSetPopupBorderTo},
      {IndexOf("SetScreenAttrTo"), HandleSetScreenAttrTo},
      {IndexOf("SetShadowAttrTo"), HandleSetShadowAttrTo},
      {IndexOf("SetShadows"), HandleSetShadows},
      {IndexOf("SetTopLineAttrTo"), HandleSetTopLineAttrTo},
      {IndexOf("SetTopLineTo"), HandleSetTopLineTo},
      {IndexOf("SetExpansionOverride"), HandleSetExpansionOverride},
      {IndexOf("SoLong"), HandleEndScript},
  };
  std::array<CommandHandler, LastHandlerIndex + 1> table{};
  for (const auto& [index, handler] : entries) table[index] = handler;
  return table;
}

}  // namespace

std::array<CommandHandler, LastHandlerIndex + 1> CommandHandlers = BuildHandlerTable();

}  // namespace meridune

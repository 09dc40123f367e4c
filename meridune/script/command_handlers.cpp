#include "meridune/script/command_handlers.h"

#include <utility>

#include "meridune/script/flow_control.h"

namespace meridune {

namespace {

// Handlers plug in here, by command name, as they are built.
std::array<CommandHandler, LastHandlerIndex + 1> BuildHandlerTable() {
  const std::pair<std::uint16_t, CommandHandler> entries[] = {
      {IndexOf("Do"), HandleDo},
      {IndexOf("Else"), HandleElse},
      {IndexOf("EndProcedure"), HandleEndProcedure},
      {IndexOf("EndScript"), HandleEndScript},
      {IndexOf("Exit"), HandleEndProcedure},
      {IndexOf("GoTo"), HandleGoTo},
      {IndexOf("If"), HandleIf},
      {IndexOf("InCase"), HandleInCase},
      {IndexOf("Procedure"), HandleProcedure},
      {IndexOf("Return"), HandleReturn},
      {IndexOf("SoLong"), HandleEndScript},
  };
  std::array<CommandHandler, LastHandlerIndex + 1> table{};
  for (const auto& [index, handler] : entries) table[index] = handler;
  return table;
}

}  // namespace

std::array<CommandHandler, LastHandlerIndex + 1> CommandHandlers = BuildHandlerTable();

}  // namespace meridune

// Which statement list runs, and at which level: the main script is level 0; ExecuteScript and
// key-bound procedures raise the level while their nested run lasts.
#pragma once
#include <cstdint>

#include "meridune/script/statement_list.h"

namespace meridune {

struct ScriptPositionRecord {
  StatementNode* ListHead = nullptr;          // first statement of the running level's list
  StatementNode* CurrentStatement = nullptr;  // the statement being executed
  std::uint16_t CurrentLine = 0;              // its Line; script errors show CurrentLine + 1
  std::uint16_t ScriptLevel = 0;
};

extern ScriptPositionRecord ScriptPosition;

}  // namespace meridune

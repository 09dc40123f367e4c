/*
 * Answers by loading the terminal's database entry and freeing it again, leaving no current
 * terminal set.
 */
#include "platform/front/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace pc::front {

bool TerminalTypeKnown() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
  del_curterm(cur_term);
  cur_term = nullptr;
  return true;
}

}  // namespace pc::front

/*
 * Ends the program, first showing up to three reminders, each tested on its own, unless a quiet
 * end is asked for.
 */
#include "meridune/script/exit_script.h"

#include "meridune/script/conditions.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/windowing_state.h"
#include "platform/program.h"

namespace meridune {

namespace {

constexpr std::uint8_t Unfinished = 1;

}  // namespace

// Must be set before an exit that is not quiet, which calls it without a null test.
std::uint32_t (*QueuedFileCountOf)() = nullptr;

void ExitScript(bool quietly) {
  if (!quietly) {
    if (CompletionStatus == Unfinished) ShowAttentionMessageOf(MessageText(45));
    if (QueuedFileCountOf() != 0) ShowAttentionMessageOf(MessageText(47));
    if (SystemFileEditState.ModifiedFiles != 0) ShowAttentionMessageOf(MessageText(98));
  }
  pc::EndProgram(ScriptExitCode(0));
}

}  // namespace meridune

/*
 * Reports a script error in a box that waits for a key, then follows it with whatever the queue
 * and the script's support information call for.
 */
#include "meridune/engine/script_error_box.h"

#include "meridune/library/file_queue.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/message_text.h"
#include "meridune/script/support_information.h"

namespace meridune {

void ShowScriptErrorBox(const std::vector<std::string>& lines) {
  OpenMessageBox(-1, -1, lines, Screen.AttentionAttr);
  GetKey(0);
  PopWindow();
  if (QueueState.QueuedCount != 0) ShowAttentionMessage(MessageText(47));
  // The box the failing statement had open goes with it.
  PopWindow();
  // Nothing here puts the former popup colour back, so it outlasts this call.
  Screen.PopupAttr = Screen.AttentionAttr;
  if (SupportInformation.Given) ShowMessageAndWait(-1, -1, "NONE", SupportInformation.Lines);
}

}  // namespace meridune

#include "meridune/script/windowing_state.h"

#include "meridune/screen/message_boxes.h"

namespace meridune {

bool WindowingUp = false;

void ShowAttentionBoxAndWait(const std::vector<std::string>& lines) {
  PopupInAttentionColours attention;
  ShowMessageAndWait(-1, -1, "NONE", lines);
}

}  // namespace meridune

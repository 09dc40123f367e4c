/*
 * Registers the progress and about dialogs; the progress text has its own item number so that the
 * updater can replace it later.
 */
#include "tools/winimend/resources.h"

#include "platform/windows/window.h"

namespace winimend {

void AddIniResources() {
  pc::windows::AddDialogResource(
      {kMessageDialog, kWinIniCaption, {{kMessageTextItem, kWinIniText}, {-1, "Please wait...."}}});
  // The product line is installation data.
  pc::windows::AddDialogResource(
      {kAboutDialog, kWinIniCaption, {{-1, "Brimhollow 3.1"}, {-1, "Update WIN.INI"}, {1, "OK"}}});
}

}  // namespace winimend

#include "platform/dos/shell/screen_clear.h"

namespace pc::dos::shell {

// Until video memory exists there is no screen to clear: console output is plain text then.
void ClearScreen() {}

}  // namespace pc::dos::shell

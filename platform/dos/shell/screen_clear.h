// CLS: the screen cleared and the cursor put home, as the BIOS does it.
#pragma once

namespace pc::dos::shell {

void ClearScreen();

}  // namespace pc::dos::shell

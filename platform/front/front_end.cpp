#include "platform/front/front_end.h"

namespace pc::front {

// Until the screen and keyboard exist, the console goes straight to standard output.
void StartFrontEnd(const FrontOptions&) {}
void StopFrontEnd() {}

}  // namespace pc::front

#include "meridune/screen/screen_settings.h"

namespace meridune {

ScreenSettings Screen;

}  // namespace meridune

#include "meridune/script/text_expansion.h"

namespace meridune {

// No variables or value functions exist yet: every text stands as written.
void ExpandText(std::string&) {}

}  // namespace meridune

#include "meridune/script/in_text_functions.h"

namespace meridune {

// The drive search and the piece cutting are not built yet: nothing is found.
void EvaluateFullPathTo(std::string& text) { text.clear(); }
void EvaluateSubStringOf(std::string_view, std::string& out) { out.clear(); }
std::int32_t EvaluatePositionOf(std::string_view) { return 0; }

}  // namespace meridune

#include "meridune/script/text_file_examination.h"

namespace meridune {

// No file can be examined yet, so no value is a text-file function.
bool EvaluateLineFunction(std::string&) { return false; }

}  // namespace meridune

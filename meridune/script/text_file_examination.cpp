#include "meridune/script/text_file_examination.h"

namespace meridune {

ExaminedTextFileRecord ExaminedTextFile;

// No file can be examined yet, so no value is a text-file function and no line is there.
bool EvaluateLineFunction(std::string&) { return false; }
bool EvaluateLineNumberFunction(std::string_view, std::int32_t&) { return false; }
void GetExaminedLine(std::string& out, int) { out.clear(); }
void FindPathLineNumber() { ExaminedTextFile.PathLineNumber = 0; }

}  // namespace meridune

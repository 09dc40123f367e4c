// FullPathTo: finds a file along the current directory, the engine's directory and PATH, or
// through the drive search.
#pragma once
#include <string>

namespace meridune {

// text begins with "FullPathTo"; it is replaced by what was found, or emptied. Along the current
// directory, the engine's directory and PATH the result is the file's full path; through the
// drive search (ORIGIN=drive, SEARCH ALLFIXED) it is the directory that holds the file. The
// option words are taken out wherever they stand, inside a file name too.
void EvaluateFullPathTo(std::string& text);

}  // namespace meridune

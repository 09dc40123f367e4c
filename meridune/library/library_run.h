// What the run does with the library before and outside the queue commands: opening it at the
// start, the queue script of a -X run, and the FILEISINLIBRARY test.
#pragma once
#include <string_view>

namespace meridune {

// At the start of the run: the library that can be found is opened and the queue starts empty.
void OpenLibraryForRun();

// -X: the statement list becomes QueFiles, one pattern line per command-line word (the library
// name, -X and SPEAK with its word excepted), EndQueFiles and GetQuedFiles; the installation
// directory becomes the current directory.
void BuildQueueScriptFromCommandLine();

// Some member of a library found by the search matches the wildcard pattern.
bool FileIsInLibrary(std::string_view pattern);

}  // namespace meridune

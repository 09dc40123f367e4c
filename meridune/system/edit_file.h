// A text file read into the edit list and written back from it, as DOS text: carriage returns
// dropped and 1Ah ending the text on reading, each line feed written as CR LF.
#pragma once
#include <string_view>

namespace meridune {

enum class EditFileLoad { Loaded, Missing, Unreadable };

// Loaded: the file's lines are the edit list (a file without text gives one empty line).
// Missing: the file is not there; the list is one end mark and NewFile is set.
// Unreadable: it is there but cannot be read; the user was warned (message 171), the list is empty.
EditFileLoad LoadEditFile(std::string_view path);

// Writes the edit list over the file, which keeps its attributes with the archive bit added. A
// failed create, write or close is a warning (message 170); false then.
bool SaveEditFile(std::string_view path);

}  // namespace meridune

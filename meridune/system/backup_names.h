// The names of backups and example files of edited text files, and the backup copy itself.
#pragma once
#include <string>
#include <string_view>

namespace meridune {

// The path with everything from the first dot of its last component replaced by suffix (or
// suffix appended when that component has no dot).
std::string WithExtension(std::string_view path, std::string_view suffix);

// The backup name of path: ".BAK" in bak mode, else the first of .01 to .99 that no file has
// (hidden files count). Empty for an example file of a system file, and when .01 to .99 are all
// taken. Nothing is deleted: an old .BAK goes only when a new backup is made.
std::string MakeBackupName(std::string_view path);

// The example name of path (".EXM").
std::string MakeExampleName(std::string_view path);

// Copies path to its backup name under the rules of the run: boot files and WIN.INI once per run,
// nothing with NoBackup, never over the file itself. Sets BackupNoticeWanted, and the backed-up
// bits and the name in BackupsWritten only when the copy was made.
void BackupEditedFile(std::string_view path, std::string_view name);

// The same path, whatever its case, and relative or not.
bool IsSamePath(std::string_view a, std::string_view b);

}  // namespace meridune

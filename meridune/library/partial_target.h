// The file a member is expanded into before it takes its target's place, and that replacement.
//
// The file has a temporary name of the target's directory, the first of ~MERIDUN.000 to
// ~MERIDUN.999 that names no file (the target's own name passed over), so the run never writes
// over or deletes a file it did not make. An existing target is moved aside under another such
// name (or, with BackUp, under its backup name), the new file is renamed into its place, and only
// then is the old one deleted. When the new file cannot take the place, the old one is put back.
//
// Every step can meet a critical error whose box ends the run, so nothing here runs in a
// destructor: the executor discards the record explicitly on each way out of a member.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace meridune {

inline constexpr int TemporaryNameCount = 1000;

struct PartialTargetRecord {
  std::string Path;                // the temporary file; empty once it is gone or in place
  pc::dos::Handle Handle = 0;
  std::vector<std::string> Aside;  // temporary names the old target is kept under meanwhile
  std::string Backup;              // with BackUp: the old target's backup name, where it stays
  bool InPlace = false;
};

// directory\~MERIDUN.nnn.
std::string TemporaryName(std::string_view directory, int number);

// Creates the temporary file in directory for target; false when no name is free or DOS refuses.
bool CreatePartialTarget(const std::string& directory, const std::string& target, PartialTargetRecord& partial);
// The close's DOS error: a failure to write what was held back of the file.
std::uint16_t ClosePartialTarget(PartialTargetRecord& partial);

// Gives the complete temporary file the target's name. False when it could not: the temporary
// file is then gone and the old target is back under its name.
bool PutPartialTargetInPlace(PartialTargetRecord& partial, const std::string& target, bool backUp);

// Whatever the member left: before it is in place the temporary file goes and the old target
// comes back; after, the old target's temporary names go. Doing it twice does nothing more.
void DiscardPartialTarget(PartialTargetRecord& partial, const std::string& target);

}  // namespace meridune

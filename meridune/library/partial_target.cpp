#include "meridune/library/partial_target.h"

#include <cstdio>

#include "meridune/machine/file_stamps.h"
#include "meridune/system/backup_names.h"
#include "meridune/system/file_primitives.h"

namespace meridune {

namespace {

bool Exists(const std::string& path) {
  std::uint8_t attributes = 0;
  return GetFileAttr(path, attributes) >= 0;
}

// A temporary name that no file has and that is neither the target nor the temporary file.
std::string FreeAsideName(const PartialTargetRecord& partial, const std::string& target) {
  const std::string directory = target.substr(0, target.rfind('\\'));
  for (int number = 0; number < TemporaryNameCount; ++number) {
    std::string name = TemporaryName(directory, number);
    if (!IsSamePath(name, target) && !IsSamePath(name, partial.Path) && !Exists(name)) return name;
  }
  return "";
}

// The old target back under its name: its backup first, as that is the one DOS showed. A name
// that cannot go back (the target's name is taken again) keeps the file rather than losing it.
void PutOldTargetBack(PartialTargetRecord& partial, const std::string& target) {
  if (!partial.Backup.empty() && pc::dos::RenameFile(partial.Backup, target) == pc::dos::kOk) partial.Backup.clear();
  std::vector<std::string> aside;
  aside.swap(partial.Aside);
  for (const std::string& name : aside)
    if (pc::dos::RenameFile(name, target) != pc::dos::kOk) partial.Aside.push_back(name);
}

}  // namespace

std::string TemporaryName(std::string_view directory, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "\\~MERIDUN.%03d", number);
  return std::string(directory) + name;
}

bool CreatePartialTarget(const std::string& directory, const std::string& target, PartialTargetRecord& partial) {
  partial = PartialTargetRecord{};
  for (int number = 0; number < TemporaryNameCount; ++number) {
    std::string name = TemporaryName(directory, number);
    if (IsSamePath(name, target)) continue;
    pc::dos::Handle handle = 0;
    const std::uint16_t error = pc::dos::CreateNewFile(name, 0, handle);
    if (error == pc::dos::kFileExists) continue;
    if (error != pc::dos::kOk) return false;
    partial.Path = std::move(name);
    partial.Handle = handle;
    return true;
  }
  return false;
}

std::uint16_t ClosePartialTarget(PartialTargetRecord& partial) {
  const std::uint16_t error = partial.Handle != 0 ? pc::dos::CloseFile(partial.Handle) : std::uint16_t{pc::dos::kOk};
  partial.Handle = 0;
  return error;
}

bool PutPartialTargetInPlace(PartialTargetRecord& partial, const std::string& target, bool backUp) {
  ClosePartialTarget(partial);
  if (backUp && Exists(target)) {
    if (std::string backup = MakeBackupName(target); !backup.empty()) {
      // A refused rename is warned about; the target is then replaced as without BackUp.
      const bool taken = Exists(backup);
      RenameFileChecked(target, backup);
      if (!taken && Exists(backup)) partial.Backup = backup;
    }
  }
  // Whatever still answers to the target's name waits aside (a host folder may hold two files
  // that DOS shows as one).
  bool free = true;
  while (free && Exists(target)) {
    const std::string name = FreeAsideName(partial, target);
    free = !name.empty() && pc::dos::RenameFile(target, name) == pc::dos::kOk;
    if (free) partial.Aside.push_back(name);
  }
  if (!free || pc::dos::RenameFile(partial.Path, target) != pc::dos::kOk) {
    DiscardPartialTarget(partial, target);
    return false;
  }
  partial.InPlace = true;
  partial.Path.clear();
  DiscardPartialTarget(partial, target);
  return true;
}

void DiscardPartialTarget(PartialTargetRecord& partial, const std::string& target) {
  ClosePartialTarget(partial);
  if (partial.InPlace) {
    std::vector<std::string> aside;
    aside.swap(partial.Aside);
    for (const std::string& name : aside) pc::dos::DeleteFile(name);
    return;
  }
  PutOldTargetBack(partial, target);
  if (!partial.Path.empty()) {
    const std::string path = partial.Path;
    partial.Path.clear();
    pc::dos::DeleteFile(path);
  }
}

}  // namespace meridune

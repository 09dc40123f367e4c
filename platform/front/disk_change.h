// Disk changes in removable drives, asked for by a key script (insert A 2, eject A) or by the
// person at the terminal. The machine serves them through a handler; they are also recorded.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pc::front {

struct DiskChange {
  char drive = 'A';
  int disk = 0;  // 1-based number in the drive's list of disks; 0 ejects
};

// Returns an empty text when the change was made, else why not ("drive C: is not removable").
using DiskChangeHandler = std::function<std::string(const DiskChange&)>;
void SetDiskChangeHandler(DiskChangeHandler handler);

std::string ChangeDisk(const DiskChange& change);
// Told of every change asked for, with the handler's answer (the transcript records them).
void SetDiskChangeObserver(std::function<void(const DiskChange&, const std::string& error)> observer);
const std::vector<DiskChange>& DiskChanges();
void ClearDiskChanges();

}  // namespace pc::front

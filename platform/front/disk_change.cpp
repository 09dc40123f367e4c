#include "platform/front/disk_change.h"

namespace pc::front {
namespace {
struct DiskChangeState {
  DiskChangeHandler handler;
  std::vector<DiskChange> changes;
};
DiskChangeState& State() {
  static DiskChangeState state;
  return state;
}
}  // namespace

void SetDiskChangeHandler(DiskChangeHandler handler) { State().handler = std::move(handler); }

std::string ChangeDisk(const DiskChange& change) {
  std::string error = State().handler ? State().handler(change) : std::string();
  if (error.empty()) State().changes.push_back(change);
  return error;
}

const std::vector<DiskChange>& DiskChanges() { return State().changes; }
void ClearDiskChanges() { State().changes.clear(); }

}  // namespace pc::front

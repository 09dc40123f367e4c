/*
 * Passes each disk change to the installed handler, records it if accepted, and then tells the
 * observer the outcome. Handler, observer and record share one state, built on first use.
 */
#include "platform/front/disk_change.h"

namespace pc::front {
namespace {
struct DiskChangeState {
  DiskChangeHandler handler;
  std::function<void(const DiskChange&, const std::string&)> observer;
  std::vector<DiskChange> changes;
};
DiskChangeState& State() {
  static DiskChangeState state;
  return state;
}
}  // namespace

void SetDiskChangeHandler(DiskChangeHandler handler) { State().handler = std::move(handler); }

std::string ChangeDisk(const DiskChange& change) {
  // Without a handler the error is empty, so the change counts as made.
  std::string error = State().handler ? State().handler(change) : std::string();
  if (error.empty()) State().changes.push_back(change);
  // Refused changes reach the observer too, though they are not recorded.
  if (State().observer) State().observer(change, error);
  return error;
}

void SetDiskChangeObserver(std::function<void(const DiskChange&, const std::string& error)> observer) {
  State().observer = std::move(observer);
}

const std::vector<DiskChange>& DiskChanges() { return State().changes; }
void ClearDiskChanges() { State().changes.clear(); }

}  // namespace pc::front

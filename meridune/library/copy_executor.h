// The queued-file executor behind GetQuedFiles: every queued member, in directory order, is
// switched to, given its destination directory, checked against an existing target, expanded
// into a temporary file (partial_target.h), checked by size and CRC, dated, logged, put in the
// target's place and given its attributes. Afterwards the queue is empty.
#pragma once
#include <cstdint>
#include <string>

namespace meridune {

struct ExecutorStateRecord {
  std::uint16_t TotalQueued = 0;
  std::uint16_t DoneCount = 0;
  std::uint16_t LastDestination = 0xFFFF;
  std::string DestinationDirectory;
  std::string TargetPath;
  std::uint8_t AlreadyAsked = 0;
  std::uint32_t MemberIndex = 0;  // the member being installed
};
extern ExecutorStateRecord ExecutorState;

void RunQueuedFiles();
// 1 when the member with these queue flags is to be written over target (its attributes are then
// cleared), 0 when it is skipped.
int ShouldReplaceTarget(const std::string& target, std::uint8_t queueFlags);
int AskReplace(const std::string& target);
void FinishQueueRun();

}  // namespace meridune

/*
 * Keeps the queue as marks in the member entries themselves: a nonzero QueueFlags byte means
 * queued, and QueueState.QueuedCount moves together with those marks. CloseQueueOverGroups sets
 * marks starting from group numbers and UnqueueGroups clears them. UnqueueGroups also refreshes
 * the space total, whereas CloseQueueOverGroups leaves that to a separate call of
 * RecomputeRequiredSpace. Sizes are summed in 64 bits and clamped only when handed out as 32-bit
 * values.
 */
#include "meridune/library/file_queue.h"

#include <algorithm>
#include <limits>

#include "meridune/library/library_format.h"
#include "meridune/library/library_state.h"
#include "meridune/library/member_entries.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

QueueStateRecord QueueState;

namespace {

using namespace pvl;

// A slot of 0 is an empty one and matches no group.
bool InAnyGroup(std::uint32_t i, const std::vector<std::uint8_t>& groups) {
  std::span<std::uint8_t> slots = GetMemberFieldPointer(i, FieldGroups);
  for (std::uint8_t slot : slots)
    if (slot != 0 && std::find(groups.begin(), groups.end(), slot) != groups.end()) return true;
  return false;
}

std::int32_t Clamp(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::uint64_t RoundedSize(std::uint32_t member) {
  // 0 stays 0, 1 and 2048 give 2048, and 2049 gives 4096.
  const std::uint64_t size = GetMemberLong(member, FieldExpandedSize);
  return (size + 2047) / 2048 * 2048;
}

void CloseQueueOverGroups(GroupSet& set, std::uint8_t flags) {
  // A member may require a group whose members were already passed, so each pass that queues
  // something is followed by another. If member 0 is in group 5 and member 1, in group 2, requires
  // 5, then starting from group 2 the first pass queues member 1 and the second member 0. It ends
  // because a member is queued only once.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i) {
      std::span<std::uint8_t> groups = GetMemberFieldPointer(i, FieldGroups);
      if (std::none_of(groups.begin(), groups.end(), [&](std::uint8_t g) { return g != 0 && set[g]; })) continue;
      for (std::uint8_t required : GetMemberFieldPointer(i, FieldRequiredGroups))
        if (required != 0) set[required] = true;
      // Done before the test for queued members, so a new "to" text also redirects those queued
      // earlier.
      if (QueueState.CurrentToText)
        SetMemberWord(i, FieldDestination, static_cast<std::uint16_t>(ToDestinationBase + QueueState.NextToSlot));
      if (GetMemberByte(i, FieldQueueFlags) != 0) continue;
      ++QueueState.QueuedCount;
      // Default flags may be 0, which would read as not queued; the added bit turns 0 into 0x40
      // and 0x01 into 0x41.
      const std::uint8_t own = flags != 0 ? flags : GetMemberByte(i, FieldDefaultQueueFlags);
      SetMemberByte(i, FieldQueueFlags, static_cast<std::uint8_t>(own | QueueQueued));
      changed = true;
    }
  }
}

void UnqueueGroups(const std::vector<std::uint8_t>& groups) {
  if (groups.empty()) return;
  for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i) {
    if (!InAnyGroup(i, groups)) continue;
    if (GetMemberByte(i, FieldQueueFlags) != 0) {
      --QueueState.QueuedCount;
      SetMemberByte(i, FieldQueueFlags, 0);
    }
    QueueState.AllQueued = 0;
  }
  RecomputeRequiredSpace();
}

void RecomputeRequiredSpace(bool allMembers) {
  std::int64_t sum = 0;
  for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i)
    if (allMembers || GetMemberByte(i, FieldQueueFlags) != 0) sum += static_cast<std::int64_t>(RoundedSize(i));
  // An empty queue needs 0 bytes, without the additional space.
  if (sum != 0) sum += SystemValues.AdditionalSpaceRequired;
  SystemValues.QueuedTotalSize = sum;
}

std::int32_t QueueRequiredSpace() { return Clamp(SystemValues.QueuedTotalSize); }

std::uint32_t QueuedFileCount() { return QueueState.QueuedCount; }

std::int32_t SumGroupSizes(const std::vector<std::uint8_t>& groups) {
  std::int64_t sum = 0;
  for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i)
    for (std::uint8_t slot : GetMemberFieldPointer(i, FieldGroups))
      for (std::uint8_t g : groups)
        if (slot != 0 && slot == g) sum += static_cast<std::int64_t>(RoundedSize(i));
  return Clamp(sum);
}

std::int32_t EvaluateSizeOfGroup(std::string_view text) {
  std::string copy(text);
  ExpandText(copy);
  std::vector<std::uint8_t> groups;
  for (std::size_t p = SkipBlanks(copy, 0); p < copy.size(); p = SkipBlanks(copy, p)) {
    const std::size_t end = SkipWord(copy, p);
    const std::int64_t value = ReadDecimal(std::string_view(copy).substr(p, end - p));
    // The range test has to precede the cast to 8 bits, where 257 would turn into group 1.
    if (value < 1 || value > 255) Fail(FileWordsError);
    groups.push_back(static_cast<std::uint8_t>(value));
    p = end;
  }
  return SumGroupSizes(groups);
}

}  // namespace meridune

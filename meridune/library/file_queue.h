// The file queue: which library members the next GetQuedFiles installs, with their replace
// policy and "to" directories, closed over the groups that members require, and the space the
// queued members need.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// Set in the QueueFlags of every queued member, beside its replace policy (0x01 ifnewer,
// 0x04 noreplace, 0x80 inquire): a member queued to be replaced without asking is still queued.
inline constexpr std::uint8_t QueueQueued = 0x40;
inline constexpr std::uint16_t ToSlotCount = 512;

struct QueueStateRecord {
  std::uint16_t QueuedCount = 0;
  std::uint8_t AllQueued = 0;
  std::array<std::optional<std::string>, ToSlotCount + 1> ToTexts;  // slots 1..512
  std::uint16_t NextToSlot = 1;
  std::optional<std::string> CurrentToText;  // of the command being run
};
extern QueueStateRecord QueueState;
// The space the queued members need (QUESIZE) is SystemValues.QueuedTotalSize, which the
// [AdditionalSpaceRequired] assignment also adjusts.

using GroupSet = std::array<bool, 256>;  // entries 1-255

// The member's ExpandedSize rounded up to a multiple of 2048.
std::uint64_t RoundedSize(std::uint32_t member);

// Queues the members of the groups in the set and of every group they require, until nothing
// changes. flags: the QueueFlags to give, or 0 for each member's DefaultQueueFlags.
void CloseQueueOverGroups(GroupSet& set, std::uint8_t flags);
void UnqueueGroups(const std::vector<std::uint8_t>& groups);

// The space of the queued members (of all members when allMembers), plus the additional space
// when the sum is not 0.
void RecomputeRequiredSpace(bool allMembers = false);
// QUESIZE: the required space clamped to 32 bits.
std::int32_t QueueRequiredSpace();
std::uint32_t QueuedFileCount();

// SIZEOFGROUP: group numbers separated by blanks (each 1-255, else script error 11).
std::int32_t EvaluateSizeOfGroup(std::string_view text);
std::int32_t SumGroupSizes(const std::vector<std::uint8_t>& groups);

}  // namespace meridune

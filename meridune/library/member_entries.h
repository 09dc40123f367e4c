// The accessors of the directory entries, by entry index and MemberField number. Each brings the
// entry into the directory page first; the setters mark the page changed. Fields that do not
// belong to an accessor read as 0 (or null) and are not written; so is an index past the last
// entry, which no caller should pass.
#pragma once
#include <cstdint>
#include <span>

namespace meridune {

// The 47 bytes of entry i; empty past the last entry.
std::span<std::uint8_t> GetMemberEntry(std::uint32_t i);
std::uint8_t GetMemberByte(std::uint32_t i, std::uint8_t field);    // 0 2 4 9 10 11 16 17
void SetMemberByte(std::uint32_t i, std::uint8_t field, std::uint8_t value);
std::uint16_t GetMemberWord(std::uint32_t i, std::uint8_t field);   // 6 7 8 15
void SetMemberWord(std::uint32_t i, std::uint8_t field, std::uint16_t value);
std::uint32_t GetMemberLong(std::uint32_t i, std::uint8_t field);   // 1 5 12
// Name (3, 13 bytes), Groups (13) and RequiredGroups (14, 3 bytes each); empty for any other.
std::span<std::uint8_t> GetMemberFieldPointer(std::uint32_t i, std::uint8_t field);

}  // namespace meridune

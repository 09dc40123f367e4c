// slotmend: appends the previous product's additional programs (the filled slots of sysdef.dat)
// to the menu table, under the "A&ddl Pgms" group, numbered after the group's last entry, each
// with the drive and directory where its batch file lies on the DOS PATH. Exit code 0 on success,
// 255 on every failure; nothing is written to the table unless every new record could be built.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/program.h"
#include "tools/menutable/dbf_table.h"
#include "tools/menutable/menu_record.h"

namespace menutable {

using MenuRecord = std::array<uint8_t, kMenuRecordLength>;
using MenuId = std::array<char, kMenuIdLength>;

int SlotMendMain(const pc::DosCommandLine& commandLine);

// The identifier after which new entries are numbered: the MENUID of the first record whose
// MENUNAME begins with "A&ddl Pgms" (without regard to case), then the greatest MENUID of the same
// group (by its characters 3 to 6, byte by byte). Deleted records count like the others.
enum AddlProgramIdResult : int { kIdFound = 0, kNoAddlProgramsEntry = -1, kTableReadFailed = -2 };
int FindLastAddlProgramId(DbfTable& table, MenuId& identifier);

// Advances the identifier in place: a group's own entry (blank 4th character) gives the group
// followed by "00"; otherwise the digits after the two group characters are counted up by one in
// the same width ("0407" gives "0408", "040004" gives "040005"). The group never changes: -1 when
// the digits are not digits followed only by blanks, or would outgrow their width.
int NextMenuId(MenuId& identifier);

// What a line of sysdef.dat (as read, at most 39 characters) holds.
enum SlotLineKind : int { kSlotLine, kNoSlotLine, kOpenSlotLine };
inline constexpr size_t kSlotNameColumn = 22;
inline constexpr size_t kSlotNameLength = 17;  // columns 22 to 38
// The slot name is blank-padded where the line is shorter; "OPEN SLOT" ends the list.
SlotLineKind ReadSlotLine(std::string_view line, std::string& slotName);

// The saved PATH value and the place of the next directory in it.
struct PathWalk {
  std::string value;
  size_t next = 0;
};
// The next directory of the saved PATH value (0), or -1 when there is none; empty ones are
// passed over. With restart it only starts over from the beginning.
int NextPathDirectory(PathWalk& walk, std::string& directory, bool restart);
// Looks for the file in each usable PATH directory (X:\..., at most 64 characters, at most 50
// after the drive); when found, fills DRIVE and PATH of the record and returns 0, else -1.
int FindOnPath(PathWalk& walk, MenuRecord& record, std::string_view fileName);

}  // namespace menutable

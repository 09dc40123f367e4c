// Key scripts (--keys FILE): the keys of an unattended run, one item a line.
//
//   # a comment; a '#' outside quotes ends any line
//   Enter                  a named key (key_names.h): Esc, F1..F12, Up, PgDn, CtrlX, AltF, 0x1C0D ...
//   y                      a single character types itself
//   "C:\MERIDUNE"          typed characters, one key each (\" and \\ inside the quotes)
//   ahead Space            type-ahead: typed as soon as the script reaches it, so a program that
//                          polls sees it and a flush drops it ("ahead" also takes "text")
//   insert A 2             put disk 2 of drive A's list into the drive
//   eject A                take the disk out of drive A
//
// A key (or a character of a text) is released only when the program waits for a key with an
// empty type-ahead, so a flush before a question never eats it. insert and eject happen when the
// program next waits, just before the key that follows them. ahead lines are typed at the start
// of the run and right after the key before them is released. A program that waits once the
// script has no key left ends the run (front_end.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/front/disk_change.h"

namespace pc::front {

enum class ScriptItemKind { kKey, kAhead, kDiskChange };

struct ScriptItem {
  ScriptItemKind kind = ScriptItemKind::kKey;
  uint16_t word = 0;
  DiskChange change;
  int line = 0;
};

struct KeyScript {
  std::string fileName;
  std::vector<ScriptItem> items;
  size_t next = 0;
};

// Reads the script text; on a fault returns false with "FILE:LINE: what" in error.
bool ParseKeyScript(std::string_view text, std::string_view fileName, KeyScript* script,
                    std::string* error);
bool LoadKeyScript(const std::string& path, KeyScript* script, std::string* error);

// Types the ahead keys the script has reached.
void TypeScriptAhead(KeyScript& script);
// The program waits: makes the pending disk changes and releases the next key. Returns false
// when the script has no key left (nothing was typed). Disk changes that fail are reported
// through warn.
bool ReleaseScriptKey(KeyScript& script, void (*warn)(const std::string&));

}  // namespace pc::front

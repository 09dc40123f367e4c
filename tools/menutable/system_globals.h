// The new release's files that menugraft copies drive letters into: record 1 of the system-globals
// table c:\tempxj\x2systgl.dbf and the interface image c:\tempxj\x2intrfc.dat.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "tools/menutable/dbf_table.h"

namespace menutable {

inline constexpr std::string_view kSystemGlobalsPath = "c:\\tempxj\\x2systgl.dbf";
inline constexpr std::string_view kInterfaceFilePath = "c:\\tempxj\\x2intrfc.dat";

struct SystemGlobals {
  std::unique_ptr<DbfTable> table;  // none when it could not be opened and read
  std::vector<uint8_t> record;  // record 1
};

struct InterfaceImage {
  std::optional<pc::dos::Handle> file;  // none when it could not be opened and read
  std::vector<uint8_t> image;  // the whole image
};

// Each returns 0 on success, 1 on failure; the Open and Read functions print their messages.
int OpenSystemGlobals(SystemGlobals& globals);
int ReadSystemGlobals(SystemGlobals& globals);
int WriteSystemGlobals(SystemGlobals& globals);
int CloseSystemGlobals(SystemGlobals& globals);

int OpenInterfaceFile(InterfaceImage& image);
int ReadInterfaceFile(InterfaceImage& image);
int WriteInterfaceFile(InterfaceImage& image);
int CloseInterfaceFile(InterfaceImage& image);

// The record offset of the named field of the system-globals table, or -1.
int FindGlobalsField(const SystemGlobals& globals, std::string_view name);

// Puts the drive letter into the directory field of the program with this caption and copies the
// field into the program's interface slot. Captions that name no known program change nothing.
void PropagateDrive(SystemGlobals& globals, InterfaceImage& image, std::string_view caption,
                    char drive);

// Copies the slot's 50 bytes of the system-globals record, from the offset on, into the row's slot;
// a field too close to the record's end to fill a slot is skipped with a message.
void CopyToInterfaceSlot(const SystemGlobals& globals, InterfaceImage& image, int row,
                         size_t offset);

}  // namespace menutable

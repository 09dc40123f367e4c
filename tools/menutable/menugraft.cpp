#include "tools/menutable/menugraft.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tools/menutable/ascii_case.h"
#include "tools/menutable/console_text.h"
#include "tools/menutable/dbf_table.h"
#include "tools/menutable/menu_captions.h"
#include "tools/menutable/program_search.h"
#include "tools/menutable/system_globals.h"

namespace menutable {
namespace {

// Where the menu table's fields lie in a record; PATH, STARTUP, STATUS and DRIVE are required.
// TYPE would serve only the mode named by the usage line's A, which is not offered.
struct MenuFieldMap {
  std::optional<DbfFieldPlace> menuName, path, startup, status, drive, type, menuId, parms;
};

struct MenugraftState {
  std::string tableName;
  uint8_t lastDrive = 0;
  std::unique_ptr<DbfTable> table;
  MenuFieldMap map;
  SystemGlobals globals;
  InterfaceImage image;
};

constexpr int kSuccess = 1;
constexpr int kFailure = 0;
constexpr std::string_view kDriveInParmsId = "040004";  // this entry takes the drive in PARMS too
constexpr std::string_view kOrlimbProgram = "tvk.exe";
constexpr std::string_view kOrlimbReferenceDate = "890901";

MenuFieldMap BuildFieldMap(const DbfTable& table) {
  MenuFieldMap map;
  map.menuName = DbfFindField(table, "MENUNAME");
  map.path = DbfFindField(table, "PATH");
  map.startup = DbfFindField(table, "STARTUP");
  map.status = DbfFindField(table, "STATUS");
  map.drive = DbfFindField(table, "DRIVE");
  map.type = DbfFindField(table, "TYPE");
  map.menuId = DbfFindField(table, "MENUID");
  map.parms = DbfFindField(table, "PARMS");
  return map;
}

// The status and drive are written as single characters, so they need at least one byte.
bool HasRequiredFields(const MenuFieldMap& map) {
  return map.path && map.startup && map.status && map.status->length > 0 && map.drive &&
         map.drive->length > 0;
}

std::span<const uint8_t> FieldBytes(const std::vector<uint8_t>& record, const DbfFieldPlace& place) {
  return std::span(record).subspan(place.offset, place.length);
}

// The first 30 characters of MENUNAME, blank-padded when the field is shorter.
std::string CaptionOf(const std::vector<uint8_t>& record, const DbfFieldPlace& menuName) {
  auto bytes = FieldBytes(record, menuName).first(std::min(menuName.length, kCaptionLength));
  std::string caption(bytes.begin(), bytes.end());
  caption.resize(kCaptionLength, ' ');
  return caption;
}

// Searches for the entry's program and records drive and status; false when the entry is left
// alone without being written back.
bool RefreshEntry(MenugraftState& state, std::vector<uint8_t>& record) {
  const MenuFieldMap& map = state.map;
  std::string path = "C:" + CopyFieldText(FieldBytes(record, *map.path), map.path->length);
  const std::string fileName =
      CopyFieldText(FieldBytes(record, *map.startup), map.startup->length);
  if ((path.size() == 2 && fileName.empty()) || record[map.status->offset] == ' ') return false;
  if (path.back() != '\\') path += '\\';

  const char drive = FindOnLocalDrives(path, fileName, state.lastDrive);
  record[map.drive->offset] = static_cast<uint8_t>(drive);
  if (map.menuId && map.menuId->length >= kDriveInParmsId.size() && map.parms &&
      map.parms->length > 0) {
    auto id = FieldBytes(record, *map.menuId).first(kDriveInParmsId.size());
    if (std::equal(id.begin(), id.end(), kDriveInParmsId.begin())) {
      record[map.parms->offset] = static_cast<uint8_t>(drive);
    }
  }
  const bool found = drive != ' ';
  record[map.status->offset] = found ? 'A' : 'D';
  if (found && SameTextIgnoringCase(std::string_view(fileName).substr(0, kOrlimbProgram.size()),
                                  kOrlimbProgram)) {
    const int result = CompareFileDate(path, kOrlimbReferenceDate);
    if (result == kFileNewer) {
      record[map.status->offset] = 'A';
    } else if (result == kFileSameDay || result == kFileOlder) {
      record[map.status->offset] = 'D';
    } else {
      Print("Error checking file date for Orlimb;will continue; code =" + std::to_string(result) +
            "\n");
    }
  }
  if (state.globals.table && map.menuName) {
    PropagateDrive(state.globals, state.image, CaptionOf(record, *map.menuName), drive);
  }
  return true;
}

void ProcessRecords(MenugraftState& state) {
  DbfTable& table = *state.table;
  std::vector<uint8_t> record(table.recordLength, 0);
  // A damaged count may promise billions of records past the file's end: none of them can be
  // read, so the run stops at the first one instead of reporting each.
  const uint32_t present = DbfRecordsInFile(table);
  for (uint32_t n = 1; n <= table.recordCount; ++n) {
    if (DbfReadRecord(table, n, record) != 0) {
      Print("ERROR: can't read record #" + std::to_string(n) + "\n");
      if (n > present) break;
      std::fill(record.begin(), record.end(), ' ');
    }
    if (record[state.map.drive->offset] != 'A' && !RefreshEntry(state, record)) continue;
    if (DbfWriteRecord(table, n, record) != 0) {
      Print("ERROR: can't write record #" + std::to_string(n) + "\n");
    }
  }
}

void OpenNewReleaseFiles(MenugraftState& state) {
  if (OpenSystemGlobals(state.globals) == 0) ReadSystemGlobals(state.globals);
  if (OpenInterfaceFile(state.image) == 0) ReadInterfaceFile(state.image);
}

void CloseNewReleaseFiles(MenugraftState& state) {
  if (state.globals.table) {
    WriteSystemGlobals(state.globals);
    CloseSystemGlobals(state.globals);
  }
  if (state.image.file) {
    WriteInterfaceFile(state.image);
    CloseInterfaceFile(state.image);
  }
}

}  // namespace

int MenugraftMain(const pc::DosCommandLine& commandLine) {
  // A second argument (A) is offered by the usage line and accepted without effect.
  if (commandLine.argv.size() < 2) {
    Print("\nUsage: menugraft <filename> [A]");
    return kFailure;
  }
  MenugraftState state;
  state.tableName = commandLine.argv[1];
  state.lastDrive = LastLocalFixedDrive();
  state.table = DbfOpen(state.tableName);
  if (!state.table) {
    Print("\nERROR - can't open " + state.tableName);
    return kFailure;
  }
  state.map = BuildFieldMap(*state.table);
  if (!HasRequiredFields(state.map)) {
    Print("\nError - database structure is invalid");
    if (DbfClose(std::move(state.table)) != 0) Print("ERROR closing " + state.tableName);
    return kFailure;
  }
  OpenNewReleaseFiles(state);
  ProcessRecords(state);
  CloseNewReleaseFiles(state);
  if (DbfClose(std::move(state.table)) != 0) {
    Print("ERROR closing addgl.30");
    return kFailure;
  }
  return kSuccess;
}

}  // namespace menutable

/*
 * Turns the filled slots of sysdef.dat into menu records and appends them to the table named on
 * the command line. SlotMendMain opens and checks the table, finds the last used identifier, opens
 * sysdef.dat and lets BuildRecords collect the finished records in SlotMendState; a single append
 * then writes them together. That state carries the running identifier, the slot count and the
 * PATH walk from step to step. The first failing step ends the run.
 */
#include "tools/menutable/slotmend.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/dos/environment.h"
#include "platform/dos/stream.h"
#include "tools/menutable/ascii_case.h"
#include "tools/menutable/console_text.h"

namespace menutable {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 255;
constexpr std::string_view kAddlProgramsCaption = "A&ddl Pgms";
constexpr size_t kLineLimit = 40;  // a 38-character line and its line feed fit
constexpr std::string_view kStartupMask = std::string_view("*.*\0", kMenuMaskLength);

// Where sysdef.dat is looked for, in order.
constexpr const char* kSysdefSearchingC[] = {"C:\\sysdef.dat", "C:\\kirvo\\sysdef.dat",
                                             "D:\\kirvo\\sysdef.dat"};
constexpr const char* kSysdefOnD[] = {"D:\\kirvo\\sysdef.dat"};

struct SlotMendState {
  PathWalk path;
  std::unique_ptr<DbfTable> table;
  MenuId identifier{};
  pc::dos::Stream sysdef;
  std::vector<uint8_t> newRecords;  // every new record, built before any is written
  uint32_t slots = 0;
};

int Fail(std::string_view message) {
  Print(message);
  return kFailure;
}

std::string_view MenuIdOf(const MenuRecord& record) {
  return {reinterpret_cast<const char*>(record.data()) + kMenuIdOffset, kMenuIdLength};
}

int OpenTable(SlotMendState& state, std::string_view path) {
  DbfOpenFailure failure{};
  state.table = DbfOpen(path, &failure);
  if (!state.table) {
    if (failure == DbfOpenFailure::kCannotOpen) return Fail("file open error : addgl.dbf\n");
    if (failure == DbfOpenFailure::kHeaderUnreadable) {
      return Fail("file header read error : addgl.dbf\n");
    }
    return Fail("file format error : addgl.dbf\n");
  }
  // Records are written blind at the menu record's places, so any other layout would be damaged.
  if (state.table->recordLength != kMenuRecordLength) return Fail("file format error : addgl.dbf\n");
  // New records go right after the counted ones: a file longer or shorter than its count says
  // would hide them from readers or mix them with bytes of unknown meaning.
  if (!DbfEndsAfterRecords(*state.table)) return Fail("file size error : addgl.dbf\n");
  return kSuccess;
}

// The search stops at the first file that opens and leaves it open in the state. Any source other
// than C, in either case, tries the D: path alone.
bool OpenSysdef(SlotMendState& state, std::string_view source) {
  const bool searchC = SameTextIgnoringCase(source, "C");
  const auto tried = searchC ? std::span<const char* const>(kSysdefSearchingC)
                             : std::span<const char* const>(kSysdefOnD);
  return std::any_of(tried.begin(), tried.end(),
                     [&](const char* path) { return state.sysdef.Open(path, "r"); });
}

// Copies the bytes without padding or clipping: the caller blanks the record first and passes text
// that fits the field.
void PutText(MenuRecord& record, size_t offset, std::string_view text) {
  std::copy(text.begin(), text.end(), record.begin() + offset);
}

// One new entry for the slot, numbered after the last one.
int BuildRecord(SlotMendState& state, std::string_view slotName) {
  // The identifier moves on before the record is filled: after "0407" the first new entry becomes
  // "0408" and the next one "0409".
  if (NextMenuId(state.identifier) != 0) return Fail("menu id error : addgl.dbf\n");
  MenuRecord record;
  record.fill(' ');
  PutText(record, kMenuIdOffset, std::string_view(state.identifier.data(), kMenuIdLength));
  PutText(record, kMenuNameOffset, slotName);
  record[kMenuMarkXOffset] = 'X';
  record[kMenuStatusOffset] = 'A';
  ++state.slots;
  // Batch files are numbered by filled slot from 1, so the third slot name read looks for 3.BAT.
  // When no PATH directory has it, the entry is still added, with its drive, path and startup
  // fields left blank.
  const std::string fileName = std::to_string(state.slots) + ".BAT";
  if (FindOnPath(state.path, record, fileName) == 0) PutText(record, kMenuStartupOffset, fileName);
  record[kMenuMarkNOffset] = 'N';
  record[kMenuMarkYOffset] = 'Y';
  PutText(record, kMenuMaskOffset, kStartupMask);
  state.newRecords.insert(state.newRecords.end(), record.begin(), record.end());
  return kSuccess;
}

int BuildRecords(SlotMendState& state) {
  std::string line;
  while (state.sysdef.ReadLine(line, kLineLimit)) {
    std::string slotName;
    const SlotLineKind kind = ReadSlotLine(line, slotName);
    if (kind == kOpenSlotLine) break;
    if (kind == kNoSlotLine) continue;
    if (BuildRecord(state, slotName) != kSuccess) return kFailure;
  }
  // The end of the file and a read error both end the loop, so the stream is asked which it was
  // before the records count as complete.
  if (state.sysdef.HasError()) return Fail("file read error : sysdef.dat\n");
  if (!state.sysdef.Close()) return Fail("file close error : sysdef.dat\n");
  return kSuccess;
}

}  // namespace

// The first pass stops at the caption's record and takes its group. The second goes over the whole
// table again, since higher numbers may stand before that record as well as after it.
int FindLastAddlProgramId(DbfTable& table, MenuId& identifier) {
  if (table.recordLength != kMenuRecordLength) return kTableReadFailed;
  MenuRecord record;
  bool found = false;
  for (uint32_t n = 1; n <= table.recordCount && !found; ++n) {
    if (DbfReadRecord(table, n, record) != 0) return kTableReadFailed;
    const auto name = reinterpret_cast<const char*>(record.data()) + kMenuNameOffset;
    if (SameTextIgnoringCase(std::string_view(name, kAddlProgramsCaption.size()),
                           kAddlProgramsCaption)) {
      const std::string_view id = MenuIdOf(record);
      std::copy(id.begin(), id.end(), identifier.begin());
      found = true;
    }
  }
  if (!found) return kNoAddlProgramsEntry;
  // This view looks into the identifier that the loop overwrites; it stays right because a
  // record's identifier is copied in only when its group characters are the same.
  const std::string_view group(identifier.data(), kMenuGroupLength);
  for (uint32_t n = 1; n <= table.recordCount; ++n) {
    if (DbfReadRecord(table, n, record) != 0) return kTableReadFailed;
    const std::string_view id = MenuIdOf(record);
    const std::string_view number = id.substr(kMenuGroupLength);
    // The identifier holds the greatest number so far. Blanks sort below digits, so starting from
    // "04" and blanks, "0403" replaces it, "0412" replaces that, and a later "0407" changes
    // nothing.
    if (id.substr(0, kMenuGroupLength) == group &&
        number > std::string_view(identifier.data() + kMenuGroupLength, number.size())) {
      std::copy(id.begin(), id.end(), identifier.begin());
    }
  }
  return kIdFound;
}

int SlotMendMain(const pc::DosCommandLine& commandLine) {
  if (commandLine.argv.size() != 3) {
    return Fail("ussage::slotmend fullpath(addgl.dbf) <C|1>\n");
  }
  SlotMendState state;
  state.path.value = pc::dos::ProgramEnvironmentValue("PATH").value_or("");
  if (OpenTable(state, commandLine.argv[1]) != kSuccess) return kFailure;
  switch (FindLastAddlProgramId(*state.table, state.identifier)) {
    case kNoAddlProgramsEntry: return Fail("no A&ddl Pgms entry : addgl.dbf\n");
    case kTableReadFailed: return Fail("file read error : addgl.dbf\n");
    default: break;
  }
  // Without the previous product's slot list there is nothing to take over.
  if (!OpenSysdef(state, commandLine.argv[2])) return kFailure;
  if (BuildRecords(state) != kSuccess) return kFailure;
  // A list without filled slots leaves the table as it was, but still closes it and ends in
  // success.
  if (state.slots > 0) {
    const int appended = DbfAppendRecords(*state.table, state.newRecords);
    if (appended == 1) return Fail("file write error : addgl.dbf\n");
    if (appended == 2) return Fail("file header write error : addgl.dbf\n");
  }
  if (DbfClose(std::move(state.table)) != 0) return Fail("file close error : addgl.dbf\n");
  return kSuccess;
}

}  // namespace menutable

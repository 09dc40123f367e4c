// Whole runs of menugraft on machines with programs on local, removable and network drives.
#include <gtest/gtest.h>

#include <map>

#include "tests/menutable/dbf_builder.h"
#include "tests/menutable/menu_machine.h"
#include "tests/menutable/table_readers.h"
#include "tools/menutable/menu_captions.h"

namespace {

using menutable_test::DbfDump;
using menutable_test::DbfInfoSummary;
using menutable_test::DbfReadRows;
using menutable_test::MenuMachine;
using menutable_test::MenuTable;
using menutable_test::TestTable;

// The menu table is named with its drive because it is passed as a program argument. The other two
// paths have none, since the machine's file calls take the drive separately.
const char* const kTable = "C:\\XJ\\ADDGL.DBF";
const char* const kGlobals = "\\TEMPXJ\\X2SYSTGL.DBF";
const char* const kImage = "\\TEMPXJ\\X2INTRFC.DAT";

// The caption keeps its padding, so it fills the MENUNAME field just as the lookup expects it.
std::string Caption(int row) { return std::string(menutable::MenuCaptionTable[row].caption); }

// x2systgl.dbf: a leading field, then the 15 directory fields in reverse row order, so that
// their places come from the header and not from the row number.
TestTable GlobalsTable() {
  // The reverse order puts row 14 at offset 9 and row 0 at 9 + 14 * 50 = 709.
  TestTable t({{"VERSION", 'C', 8}});
  for (int row = 14; row >= 0; --row) {
    t.fields.push_back({std::string(menutable::MenuCaptionTable[row].key), 'C', 50});
  }
  std::map<std::string, std::string> first = {{"VERSION", "3.0"}};
  for (const auto& row : menutable::MenuCaptionTable) {
    // Z: is a drive no test machine has, so an overwritten letter stands out, and the text after
    // it shows whether the rest of the field was kept.
    first[std::string(row.key)] = "Z:\\" + std::string(row.key) + "\\";
  }
  t.Add(first);
  // A second record shows that updates go to the first one alone.
  t.Add({{"VERSION", "second"}});
  return t;
}

// Every byte value, CR, LF and 1Ah included, so a text-mode read or write would show.
std::vector<uint8_t> InterfaceImage() {
  std::vector<uint8_t> image(menutable::kInterfaceImageSize);
  // As 7 is odd, any 256 bytes in a row hold each value once; i = 1 already gives 10, a line feed.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  return image;
}

size_t GlobalsOffset(const TestTable& t, std::string_view key) {
  // Starts at 1 to step over the deletion flag, so VERSION is at 1 and the field after it at 9. An
  // unknown key fails the test and yields 0, the flag's own place.
  size_t offset = 1;
  for (const auto& f : t.fields) {
    if (f.name == key) return offset;
    offset += f.length;
  }
  ADD_FAILURE() << "no field " << key;
  return 0;
}

// What the readers cannot see: the header as written, the count against the file's size, the
// end mark, and every record not named in `changed` byte for byte.
void ExpectTableKept(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                     const TestTable& t, const std::map<size_t, std::string>& changed) {
  // A different size ends the check here, since the comparisons below index both files by the same
  // offsets.
  ASSERT_EQ(after.size(), before.size());
  const size_t header = t.HeaderLength();
  const size_t length = t.RecordLength();
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + header, after.begin())) << "header";
  const uint32_t count = after[4] | after[5] << 8 | after[6] << 16 | after[7] << 24;
  // The 1 taken off is the end mark. For 17 menu records, (4551 - 385 - 1) / 245 = 17.
  EXPECT_EQ(count, (after.size() - header - 1) / length);
  EXPECT_EQ(after.back(), 0x1A);
  for (size_t n = 1; n <= t.records.size(); ++n) {
    const std::string record(after.begin() + header + (n - 1) * length,
                             after.begin() + header + n * length);
    // Keys in changed are record numbers from 1, while t.records counts from 0.
    auto it = changed.find(n);
    EXPECT_EQ(record, it == changed.end() ? t.records[n - 1] : it->second) << "record " << n;
  }
}

// One menu record and what the run should make of it. An empty wantStatus means the whole record
// stays; a blank wantDrive is a real result, the drive being cleared. An empty wantParms leaves
// PARMS alone even when the other two change.
struct Entry {
  std::string id, name, status, drive, path, startup;
  std::string wantStatus, wantDrive, wantParms;  // empty: the record stays as it was
};

class MenugraftRun : public ::testing::Test {
 protected:
  // C: and D: local fixed, E: a network drive, F: local fixed behind it.
  MenuMachine machine{{{'A', "removable"}, {'C', "fixed"}, {'D', "fixed"}, {'E', "remote"},
                       {'F', "fixed"}}};

  // Kept out of the fixture's setup so that tests can run with these files absent or put their own
  // in place.
  void PutNewReleaseFiles() {
    machine.Put('C', kGlobals, GlobalsTable().Bytes());
    machine.Put('C', kImage, InterfaceImage());
  }
};

TEST_F(MenugraftRun, RefreshesEntriesAndCopiesDrivesIntoTheNewRelease) {
  // A program that is found gets STATUS A and its drive; one that is not gets D and a blank.
  // COMM.EXE is on both C: and D:, and C: wins. The TVK.EXE entries also depend on the file's
  // date: up to 1989-09-01 they end as D but keep the drive, from 1989-09-02 they become A, and
  // the letter case of the name does not matter. An unknown caption is still refreshed but reaches
  // neither release file.
  const std::vector<Entry> entries = {
      {"010001", Caption(0), "A", " ", "\\WP", "WP.EXE", "A", "C", ""},
      {"010002", Caption(1), "D", "C", "\\SS", "ss.exe", "A", "D", ""},
      {"010003", Caption(2), "A", " ", "\\COMM", "COMM.EXE", "A", "C", ""},
      {"010004", Caption(3), "A", "C", "\\DB", "DB.EXE", "D", " ", ""},     // network drive only
      {"010005", Caption(4), "A", "C", "\\MAIL", "MAIL.EXE", "D", " ", ""}, // behind the network
      {"010006", Caption(5), "D", "A", "\\FAX", "FAX.EXE", "", "", ""},     // DRIVE A: left alone
      {"010007", Caption(6), " ", " ", "\\GRAPH", "GRAPH.EXE", "", "", ""}, // blank STATUS
      {"010008", Caption(7), "A", "C", "", "", "", "", ""},                 // nothing to look for
      {"010009", Caption(10), "D", " ", "\\NOTES", "", "A", "D", ""},       // an empty directory
      {"040004", Caption(8), "D", " ", "\\RATE", "RATE.EXE", "A", "D", "D"},
      {"050001", Caption(9), "D", " ", "\\Q3", "TVK.EXE", "A", "D", ""},    // 1989-09-02
      {"050002", "Quotes 0901", "A", " ", "\\Q2", "tvk.exe", "D", "C", ""},
      {"050003", "Quotes 0831", "A", " ", "\\Q1", "Tvk.Exe", "D", "C", ""},
      {"050004", "Quotes 2001", "D", " ", "\\Q4", "TVK.EXE", "A", "C", ""},
      {"060001", "Unknown program", "D", " ", "\\WP", "WP.EXE", "A", "C", ""},
      {"070001", Caption(14), "A", "C", "\\UTIL", "UTIL.EXE", "D", " ", ""},
      {"070002", Caption(11), "D", " ", "\\BACK", "BACK.EXE", "A", "D", ""},  // deleted
  };
  TestTable table = MenuTable();
  for (const Entry& e : entries) {
    table.Add({{"MENUID", e.id}, {"MENUNAME", e.name}, {"STATUS", e.status}, {"DRIVE", e.drive},
               {"PATH", e.path}, {"STARTUP", e.startup}, {"PARMS", "x"}, {"TYPE", "P"}});
  }
  // Sets the deletion flag of the last record. It must happen before Bytes() is taken, and the
  // record is still expected to be refreshed.
  table.records.back()[0] = '*';
  const std::vector<uint8_t> before = table.Bytes();
  machine.Put('C', "\\XJ\\ADDGL.DBF", before);
  PutNewReleaseFiles();
  machine.Put('C', "\\WP\\WP.EXE", "wp");
  machine.Put('D', "\\SS\\SS.EXE", "ss");
  machine.Put('C', "\\COMM\\COMM.EXE", "comm");
  machine.Put('D', "\\COMM\\COMM.EXE", "comm");
  machine.Put('E', "\\DB\\DB.EXE", "db");
  // E: is a network drive and ends the search, so this program on F: must not be found although F:
  // is fixed.
  machine.Put('F', "\\MAIL\\MAIL.EXE", "mail");
  // The program is there to be found, so only the entry's DRIVE A can explain why its record stays
  // unchanged.
  machine.Put('D', "\\FAX\\FAX.EXE", "fax");
  machine.Put('C', "\\GRAPH\\GRAPH.EXE", "graph");
  // The NOTES entry has a PATH but no STARTUP, so an existing directory is enough to count as
  // found.
  machine.MakeDirectory('D', "\\NOTES");
  machine.Put('D', "\\RATE\\RATE.EXE", "rate");
  machine.Put('D', "\\BACK\\BACK.EXE", "back");
  // The first two dates lie on either side of the limit, one day apart; the others are well clear
  // of it.
  const struct {
    const char* dir;
    int year, month, day;
  } quotes[] = {{"\\Q3", 1989, 9, 2}, {"\\Q2", 1989, 9, 1}, {"\\Q1", 1989, 8, 31},
                {"\\Q4", 2001, 1, 1}};
  for (const auto& q : quotes) {
    const std::string file = std::string(q.dir) + "\\TVK.EXE";
    machine.Put(q.dir == std::string("\\Q3") ? 'D' : 'C', file, "tvk");
    // The date has to be set after Put, because writing the file gives it a new modification time.
    machine.SetDate(q.dir == std::string("\\Q3") ? 'D' : 'C', file, q.year, q.month, q.day);
  }

  const auto run = machine.Menugraft({kTable});
  // The message about the date does not change the exit code: 1 is what a run that gets through
  // the table returns.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.console, "Error checking file date for Orlimb;will continue; code =6\r\n");

  std::map<size_t, std::string> changed;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.wantStatus.empty()) continue;
    std::string record = table.records[i];
    // Offsets in the menu record: PARMS is at 1 + 6 + 30 + 6 = 43, followed by STATUS at 44 and
    // DRIVE at 45.
    record[44] = e.wantStatus[0];
    record[45] = e.wantDrive[0];
    if (!e.wantParms.empty()) record[43] = e.wantParms[0];
    changed[i + 1] = record;
  }
  const std::string tablePath = machine.Host('C', "\\XJ\\ADDGL.DBF");
  ExpectTableKept(before, machine.Get('C', "\\XJ\\ADDGL.DBF"), table, changed);

  EXPECT_EQ(DbfInfoSummary(tablePath), "11 Columns,  17 Records in file");
  const std::string dump = DbfDump(tablePath);
  EXPECT_EQ(dump.find("failed"), std::string::npos) << dump;
  std::vector<std::string> wantDrives, wantStatuses;
  for (const Entry& e : entries) {
    // Unchanged entries are expected with their original values, and the deleted record is counted
    // as well.
    wantDrives.push_back(e.wantStatus.empty() ? e.drive : e.wantDrive);
    wantStatuses.push_back(e.wantStatus.empty() ? e.status : e.wantStatus);
  }
  EXPECT_EQ(menutable_test::DbfDumpValues(dump, "DRIVE"), wantDrives) << dump;
  EXPECT_EQ(menutable_test::DbfDumpValues(dump, "STATUS"), wantStatuses) << dump;
  std::vector<std::string> wantRows;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const std::string status = e.wantStatus.empty() ? e.status : e.wantStatus;
    const std::string drive = e.wantStatus.empty() ? e.drive : e.wantDrive;
    const std::string parms = e.wantParms.empty() ? "x" : e.wantParms;
    // For a string of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
    // is erased and the value is empty.
    auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    // The row reader marks the deleted record with "* " and live ones with "L ", and the last
    // entry is the deleted one.
    wantRows.push_back(std::string(i + 1 == entries.size() ? "* " : "L ") + e.id + "|" +
                       trimmed(status) + "|" + trimmed(drive) + "|" + parms);
  }
  EXPECT_EQ(DbfReadRows(tablePath, {"MENUID", "STATUS", "DRIVE", "PARMS"}), wantRows);

  // Rows 0, 1, 2, 3, 4, 8, 9, 10, 11 and 14 were searched; rows 5, 6, 7, 12, 13 were not.
  const std::map<int, char> propagated = {{0, 'C'}, {1, 'D'}, {2, 'C'}, {3, ' '}, {4, ' '},
                                          {8, 'D'}, {9, 'D'}, {10, 'D'}, {11, 'D'}, {14, ' '}};
  TestTable globals = GlobalsTable();
  std::string wantGlobals = globals.records[0];
  std::vector<uint8_t> wantImage = InterfaceImage();
  for (const auto& [row, drive] : propagated) {
    const size_t offset = GlobalsOffset(globals, menutable::MenuCaptionTable[row].key);
    // Only the first byte of the field changes: "Z:\WPDIR\" becomes "C:\WPDIR\", or " :\UTILDIR\"
    // for a program that was not found.
    wantGlobals[offset] = drive;
    // The slot receives the whole 50-byte field, not just the letter, and it must be copied after
    // the letter is set.
    std::copy_n(wantGlobals.begin() + offset, 50,
                wantImage.begin() + menutable::kInterfaceSlotOffsets[row]);
  }
  const TestTable globalsBefore = GlobalsTable();
  ExpectTableKept(globalsBefore.Bytes(), machine.Get('C', kGlobals), globals, {{1, wantGlobals}});
  EXPECT_EQ(machine.Get('C', kImage), wantImage);
  const std::string globalsPath = machine.Host('C', kGlobals);
  EXPECT_EQ(DbfInfoSummary(globalsPath), "16 Columns,  2 Records in file");
  // FAXDIR keeps Z: because its entry was skipped, while UTILDIR was searched for without success
  // and has its letter blanked.
  EXPECT_EQ(DbfReadRows(globalsPath, {"VERSION", "WPDIR", "FAXDIR", "UTILDIR"}),
            (std::vector<std::string>{"L 3.0|C:\\WPDIR\\|Z:\\FAXDIR\\| :\\UTILDIR\\",
                                      "L second|||"}));
}

// One word processor entry, found on C:.
TestTable OneEntryTable() {
  // STATUS starts as D and DRIVE as blank, so a successful refresh changes both bytes.
  TestTable t = MenuTable();
  t.Add({{"MENUID", "010001"}, {"MENUNAME", Caption(0)}, {"STATUS", "D"}, {"PATH", "\\WP"},
         {"STARTUP", "WP.EXE"}});
  return t;
}

// Builds the expected first record from the one in t, which itself stays unchanged and can still
// serve as the state before the run.
std::string Refreshed(const TestTable& t, char drive = 'C', char status = 'A') {
  std::string record = t.records[0];
  record[45] = drive;
  record[44] = status;
  return record;
}

// Puts the menu table and its program on C: but not the release files. The table member is built
// before SetUp runs, so SetUp can write it out.
class MenugraftOneEntry : public MenugraftRun {
 protected:
  void SetUp() override {
    machine.Put('C', "\\XJ\\ADDGL.DBF", table.Bytes());
    machine.Put('C', "\\WP\\WP.EXE", "wp");
  }
  TestTable table = OneEntryTable();
};

// Without arguments the program ends with code 0, and the table must stay untouched.
TEST_F(MenugraftOneEntry, UsageWithoutATable) {
  const auto run = machine.Menugraft({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.console, "\r\nUsage: menugraft <filename> [A]");
  EXPECT_EQ(machine.Get('C', "\\XJ\\ADDGL.DBF"), table.Bytes());
}

TEST_F(MenugraftOneEntry, SecondArgumentAIsAcceptedWithoutEffect) {
  PutNewReleaseFiles();
  const auto run = machine.Menugraft({kTable, "A"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.console, "");
  ExpectTableKept(table.Bytes(), machine.Get('C', "\\XJ\\ADDGL.DBF"), table, {{1, Refreshed(table)}});
}

// A header that disagrees with itself is refused before a record is touched.
TEST_F(MenugraftOneEntry, RefusesATableItCannotOpenOrTrust) {
  // The sound header has 385 bytes and a record length of 245. The end byte is at 32 + 11 * 32 =
  // 384, 0xF6 is 246, one more than the fields add up to, and the last case makes PATH 60 long
  // instead of 50, for a sum of 255.
  const struct {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"dBase IV version", 0, {0x04}},
      {"header length 32", 8, {32, 0}},
      {"header end byte missing", 32 + 11 * 32, {' '}},
      {"record length 0", 10, {0, 0}},
      {"record length beyond the fields", 10, {0xF6, 0}},
      {"a field longer than the record", 32 + 6 * 32 + 16, {60}},
  };
  for (const auto& c : cases) {
    // Each case starts from a sound copy, so just one thing is wrong at a time.
    std::vector<uint8_t> bytes = table.Bytes();
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.at);
    machine.Put('C', "\\XJ\\ADDGL.DBF", bytes);
    const auto run = machine.Menugraft({kTable});
    EXPECT_EQ(run.exitCode, 0) << c.what;
    EXPECT_EQ(run.console, "\r\nERROR - can't open C:\\XJ\\ADDGL.DBF") << c.what;
    // The file is compared with its damaged form, which shows that a refused table is not repaired
    // either.
    EXPECT_EQ(machine.Get('C', "\\XJ\\ADDGL.DBF"), bytes) << c.what;
  }
  const auto missing = machine.Menugraft({"C:\\XJ\\NONE.DBF"});
  EXPECT_EQ(missing.exitCode, 0);
  EXPECT_EQ(missing.console, "\r\nERROR - can't open C:\\XJ\\NONE.DBF");
}

TEST_F(MenugraftOneEntry, TableWithoutARequiredFieldIsInvalid) {
  for (const char* name : {"PATH", "STARTUP", "STATUS", "DRIVE"}) {
    TestTable t = OneEntryTable();
    for (auto& f : t.fields) {
      // Only the name changes. The lengths still add up, so the table opens and it is the field
      // lookup that fails, with a different message from a damaged header.
      if (f.name == name) f.name = "OTHER";
    }
    machine.Put('C', "\\XJ\\ADDGL.DBF", t.Bytes());
    const auto run = machine.Menugraft({kTable});
    EXPECT_EQ(run.exitCode, 0) << name;
    EXPECT_EQ(run.console, "\r\nError - database structure is invalid") << name;
    EXPECT_EQ(machine.Get('C', "\\XJ\\ADDGL.DBF"), t.Bytes()) << name;
  }
}

TEST_F(MenugraftOneEntry, RunsOnWithoutTheNewReleaseFiles) {
  // Each missing file gets its own message, and the menu table is refreshed all the same.
  const auto run = machine.Menugraft({kTable});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.console,
            "ERROR - can't open c:\\tempxj\\x2systgl.dbf\r\n"
            "ERROR - can't open c:\\tempxj\\x2intrfc.dat\r\n");
  ExpectTableKept(table.Bytes(), machine.Get('C', "\\XJ\\ADDGL.DBF"), table, {{1, Refreshed(table)}});
}

TEST_F(MenugraftOneEntry, ShortInterfaceImageIsLeftAsItIs) {
  PutNewReleaseFiles();
  std::vector<uint8_t> image = InterfaceImage();
  // 1000 bytes are fewer than a full image. The globals table must still get its drive letter, as
  // its update does not depend on the image.
  image.resize(1000);
  machine.Put('C', kImage, image);
  const auto run = machine.Menugraft({kTable});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.console, "ERROR: can't read x2Interface.dat\r\n");
  EXPECT_EQ(machine.Get('C', kImage), image);
  TestTable globals = GlobalsTable();
  std::string want = globals.records[0];
  want[GlobalsOffset(globals, "WPDIR")] = 'C';
  ExpectTableKept(globals.Bytes(), machine.Get('C', kGlobals), globals, {{1, want}});
}

// The slot is 50 bytes from the field's start; a field nearer the record's end is not copied.
TEST_F(MenugraftOneEntry, GlobalsFieldTooNearTheRecordEndSkipsTheSlot) {
  // WPDIR starts at 1 + 8 = 9 in a record of 29 bytes, so 50 bytes from there would end at 59.
  TestTable globals({{"VERSION", 'C', 8}, {"WPDIR", 'C', 20}});
  globals.Add({{"VERSION", "3.0"}, {"WPDIR", "Z:\\WP"}});
  machine.Put('C', kGlobals, globals.Bytes());
  machine.Put('C', kImage, InterfaceImage());
  const auto run = machine.Menugraft({kTable});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.console, "Error - x2systgl.dbf field too short for x2intrfc.dat slot 0\r\n");
  std::string want = globals.records[0];
  // The drive letter is still written to the field; the copy into the image is the only step left
  // out.
  want[9] = 'C';
  ExpectTableKept(globals.Bytes(), machine.Get('C', kGlobals), globals, {{1, want}});
  EXPECT_EQ(machine.Get('C', kImage), InterfaceImage());
}

TEST_F(MenugraftOneEntry, GlobalsWithoutTheProgramsFieldSayWhich) {
  // The table itself is sound and opens, but has no WPDIR for the one entry's caption. Both
  // release files must then stay as they were, while the menu table is refreshed.
  TestTable globals({{"VERSION", 'C', 8}, {"SSDIR", 'C', 50}});
  globals.Add({{"VERSION", "3.0"}, {"SSDIR", "Z:\\SS"}});
  machine.Put('C', kGlobals, globals.Bytes());
  machine.Put('C', kImage, InterfaceImage());
  const auto run = machine.Menugraft({kTable});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.console,
            "Error - database structure is invalid\r\nError - FldName is invalid - WPDIR\r\n");
  EXPECT_EQ(machine.Get('C', kGlobals), globals.Bytes());
  EXPECT_EQ(machine.Get('C', kImage), InterfaceImage());
  ExpectTableKept(table.Bytes(), machine.Get('C', "\\XJ\\ADDGL.DBF"), table, {{1, Refreshed(table)}});
}

// Failed writes are reported and the run goes on; only the menu table's close decides the code.
TEST(MenugraftWrites, FailedWritesAreReportedAndTheRunGoesOn) {
  const TestTable table = OneEntryTable();
  const struct {
    const char* path;
    const char* console;
  } cases[] = {
      {"\\XJ\\ADDGL.DBF", "ERROR: can't write record #1\r\n"},
      {kGlobals, "ERROR: can't write x2systgl record #1\r\n"},
      {kImage, "ERROR: can't write x2intrfc.dat\r\n"},
  };
  for (const auto& c : cases) {
    // A new machine for each case keeps one case's failing path from reaching the next.
    MenuMachine failing{{{'C', "fixed"}}};
    failing.Put('C', "\\XJ\\ADDGL.DBF", table.Bytes());
    failing.Put('C', "\\WP\\WP.EXE", "wp");
    failing.Put('C', kGlobals, GlobalsTable().Bytes());
    failing.Put('C', kImage, InterfaceImage());
    const std::vector<uint8_t> before = failing.Get('C', c.path);
    // The fault is set once the files are in place, so it strikes the program's own writes.
    failing.FailWrites('C', c.path);
    const auto run = failing.Menugraft({kTable});
    EXPECT_EQ(run.exitCode, 1) << c.path;
    EXPECT_EQ(run.console, c.console) << c.path;
    // The file whose writes fail must keep its old bytes, with no partly written record.
    EXPECT_EQ(failing.Get('C', c.path), before) << c.path;
  }
}

// A damaged count far beyond the file's records ends the walk at the first missing one.
TEST_F(MenugraftOneEntry, CountPastTheFileEndStopsAtTheFirstMissingRecord) {
  PutNewReleaseFiles();
  std::vector<uint8_t> bytes = table.Bytes();
  // All four count bytes at 0xFF claim 4294967295 records, while the file holds one.
  bytes[4] = 0xFF, bytes[5] = 0xFF, bytes[6] = 0xFF, bytes[7] = 0xFF;
  machine.Put('C', "\\XJ\\ADDGL.DBF", bytes);
  const auto run = machine.Menugraft({kTable});
  EXPECT_EQ(run.exitCode, 1);
  // Record 2 would start at 385 + 245 = 630, where the 631-byte file has just its end mark.
  EXPECT_EQ(run.console, "ERROR: can't read record #2\r\n");
  // The damaged count is expected to stay as it was; only record 1 differs from the file put
  // there.
  std::vector<uint8_t> want = bytes;
  const std::string record = Refreshed(table);
  std::copy(record.begin(), record.end(), want.begin() + table.HeaderLength());
  EXPECT_EQ(machine.Get('C', "\\XJ\\ADDGL.DBF"), want);
}

// Only the unbroken run of local fixed drives from C: is searched.
TEST(MenugraftDrives, SearchesTheLocalFixedDrivesFromC) {
  // An empty drive list stands for fixed drives C: to T:, filled in below. The last two cases then
  // differ only in the program's drive and show that the search covers S: but not T:. In the
  // others a removable, network or absent drive ends the search before the program's drive is
  // reached.
  const struct {
    const char* what;
    std::vector<menutable_test::DriveSpec> drives;
    char programOn;
    char found;
  } cases[] = {
      {"C: removable", {{'C', "removable"}, {'D', "fixed"}}, 'D', ' '},
      {"D: on the network", {{'C', "fixed"}, {'D', "remote"}, {'E', "fixed"}}, 'E', ' '},
      {"D: absent", {{'C', "fixed"}, {'E', "fixed"}}, 'E', ' '},
      {"fixed drives to S:", {}, 'S', 'S'},
      {"fixed drives to T:", {}, 'T', ' '},
  };
  for (const auto& c : cases) {
    std::vector<menutable_test::DriveSpec> drives = c.drives;
    if (drives.empty()) {
      static const char* const kFixed = "fixed";
      for (char d = 'C'; d <= 'T'; ++d) drives.push_back({d, kFixed});
    }
    MenuMachine machine(drives);
    TestTable table = MenuTable();
    table.Add({{"MENUNAME", "Tool"}, {"STATUS", "A"}, {"PATH", "\\TOOL"}, {"STARTUP", "T.EXE"}});
    machine.Put('C', "\\XJ\\ADDGL.DBF", table.Bytes());
    machine.Put(c.programOn, "\\TOOL\\T.EXE", "t");
    // The exit code is 1 whether or not the program is found, so the record itself has to be
    // examined.
    EXPECT_EQ(machine.Menugraft({kTable}).exitCode, 1) << c.what;
    const std::vector<uint8_t> after = machine.Get('C', "\\XJ\\ADDGL.DBF");
    // Stops before the bytes at 385 + 44 and 385 + 45 are read if the file no longer has its full
    // size.
    ASSERT_EQ(after.size(), table.Bytes().size()) << c.what;
    EXPECT_EQ(after[table.HeaderLength() + 45], c.found) << c.what;
    EXPECT_EQ(after[table.HeaderLength() + 44], c.found == ' ' ? 'D' : 'A') << c.what;
  }
}

}  // namespace

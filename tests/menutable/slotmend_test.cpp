// Whole runs of slotmend: the previous product's slot list appended to the menu table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/dos/environment.h"
#include "tests/menutable/dbf_builder.h"
#include "tests/menutable/menu_machine.h"
#include "tests/menutable/table_readers.h"

namespace {

using menutable_test::MenuMachine;
using menutable_test::MenuTable;
using menutable_test::TestTable;

// The table's full DOS path, as slotmend gets it on the command line. The next constant is the
// same file without its drive, which the machine's file calls take separately, so the two must
// change together.
const char* const kTable = "C:\\XJ\\ADDGL.DBF";
const char* const kTableFile = "\\XJ\\ADDGL.DBF";
// The ampersand is part of the caption by which the group is found: a table with a plain "Addl
// Pgms" is refused.
const char* const kAddl = "A&ddl Pgms";

// The record slotmend appends, written out place by place.
std::string Appended(const std::string& id, const std::string& name, char drive = ' ',
                     const std::string& path = "", const std::string& startup = "") {
  // Byte 0 stays blank, which marks a live record in a dBase table. The replacements below
  // overwrite as many characters as they bring, so the length stays 245 as long as each value fits
  // its place: 50 bytes for the path at 46, for instance.
  std::string r(245, ' ');
  r.replace(1, id.size(), id);
  r.replace(7, name.size(), name);
  r[43] = 'X';
  r[44] = 'A';
  r[45] = drive;
  r.replace(46, path.size(), path);
  r.replace(96, startup.size(), startup);
  r[199] = 'N';
  r[214] = 'Y';
  // The explicit length of 4 keeps the NUL after the mask; built from the literal alone, the
  // string would end before it.
  r.replace(215, 4, std::string("*.*\0", 4));
  return r;
}

// The table as it must be after the run: the old records, the new ones, the end mark, the count.
std::vector<uint8_t> WithAppended(TestTable table, const std::vector<std::string>& records) {
  // The table comes in by value, so the caller's copy keeps its old records and can still serve as
  // the state before the run.
  table.records.insert(table.records.end(), records.begin(), records.end());
  return table.Bytes();
}

// A line of sysdef.dat: the slot's number and batch file in columns 0 to 21, then the name.
std::string SlotLine(int slot, const std::string& name) {
  // Slot 1 gives 16 characters, " 1  C:\OLD\1.BAT", and the resize adds six blanks so that the
  // name starts in column 22. A longer front part would be cut there instead.
  std::string line = " " + std::to_string(slot) + "  C:\\OLD\\" + std::to_string(slot) + ".BAT";
  line.resize(22, ' ');
  return line + name + "\r\n";
}

// The "01" record comes before the given entries, so entry 0 is records[1]. Tests that change a
// record by its index depend on this.
TestTable AddlTable(const std::vector<std::pair<std::string, std::string>>& entries) {
  TestTable t = MenuTable();
  t.Add({{"MENUID", "01    "}, {"MENUNAME", "&Office"}, {"STATUS", "A"}});
  for (const auto& [id, name] : entries) t.Add({{"MENUID", id}, {"MENUNAME", name}, {"STATUS", "A"}});
  return t;
}

// Each test gets a machine of its own, so files and PATH settings do not carry over. Cases looped
// over inside one test do share it and have to put their table again.
class Slotmend : public ::testing::Test {
 protected:
  MenuMachine machine{{{'C', "fixed"}, {'D', "fixed"}}};

  void PutTable(const TestTable& t) const { machine.Put('C', kTableFile, t.Bytes()); }
  std::vector<uint8_t> Table() const { return machine.Get('C', kTableFile); }
  void PutSysdef(const std::string& text, char drive = 'C',
                 const std::string& path = "\\sysdef.dat") const {
    machine.Put(drive, path, text);
  }
};

TEST_F(Slotmend, AppendsEverySlotUpToOpenSlot) {
  const TestTable table = AddlTable({{"04    ", kAddl}, {"0401  ", "&Calc"}, {"0407  ", "&Notes"},
                                     {"0599  ", "&Other group"}});
  PutTable(table);
  // The first piece is 39 characters, columns 0 to 38, and ends right after "Spreadsheet Plus ".
  // The rest is read as a line of its own: ten digits and twelve dots fill its 22 front columns,
  // so "Tail" lands in the name column and becomes another slot.
  const std::string longLine = std::string(22, ' ') + "Spreadsheet Plus 1234567890" +
                               std::string(12, '.') + "Tail  \r\n";  // read in two pieces
  // Batch files are numbered by the slots taken, not by the number printed in the line: the dashes
  // and "SLOTS" are passed over, so Ledger, printed as 3, looks for 2.BAT. The lower-case "open
  // slot" is an ordinary name, and the upper-case one ends the list before "Never".
  PutSysdef(SlotLine(1, "Word Processor") + " 2  ----------------------------------\r\n" +
            "SLOTS\r\n" + SlotLine(3, "Ledger") + SlotLine(4, "open slot") + longLine +
            SlotLine(6, "Fax") + SlotLine(7, "OPEN SLOT") + SlotLine(8, "Never"));
  // Six times nine characters make 54, more than the 50 bytes the record has for a path, so a
  // batch file found there could not be stored.
  const std::string deep = "\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH";  // 54
  machine.SetEnvironment("PATH", "C:\\DOS;;D:\\BAT\\;C:\\;c:\\util;E:\\NONE;BAT;\\UTIL2;C:" + deep);
  machine.Put('D', "\\BAT\\1.BAT", "@echo 1");
  machine.Put('C', "\\2.BAT", "@echo 2");
  machine.Put('C', "\\UTIL\\3.BAT", "@echo 3");
  machine.Put('D', "\\BAT\\3.BAT", "@echo 3 again");  // earlier on PATH: found first
  machine.Put('C', deep + "\\5.BAT", "@echo 5");  // directory too long for PATH
  machine.Put('C', "\\BAT\\5.BAT", "@echo 5");  // entry without a drive
  machine.Put('C', "\\UTIL2\\5.BAT", "@echo 5");
  machine.MakeDirectory('C', "\\DOS\\6.BAT");  // a directory is no batch file

  const auto run = machine.Slotmend({kTable, "C"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.console, "");
  // Numbering goes on from 0407, the last entry in group 04; 0599 belongs to another group.
  // Spreadsheet Plus and Tail are the fourth and fifth slots: there is no 4.BAT, and each 5.BAT
  // lies where it may not be used. Fax is the sixth and finds only a directory.
  const std::vector<std::string> appended = {
      Appended("0408", "Word Processor   ", 'D', "\\BAT", "1.BAT"),
      Appended("0409", "Ledger           ", 'C', "", "2.BAT"),
      Appended("0410", "open slot        ", 'D', "\\BAT", "3.BAT"),
      Appended("0411", "Spreadsheet Plus "),
      Appended("0412", "Tail             "),
      Appended("0413", "Fax              "),
  };
  EXPECT_EQ(Table(), WithAppended(table, appended));

  // The same result is read back through the table readers, so that a mistake shared by slotmend
  // and the expected bytes above would show. Five old records and six new ones make 11, and
  // names[5] is the first one appended.
  const std::string host = machine.Host('C', kTableFile);
  EXPECT_EQ(menutable_test::DbfInfoSummary(host), "11 Columns,  11 Records in file");
  const std::string dump = menutable_test::DbfDump(host);
  EXPECT_EQ(dump.find("failed"), std::string::npos) << dump;
  const auto names = menutable_test::DbfDumpValues(dump, "MENUNAME");
  ASSERT_EQ(names.size(), 11u) << dump;
  EXPECT_EQ(names[5].substr(0, 17), "Word Processor   ");
  EXPECT_EQ(menutable_test::DbfReadRows(host, {"MENUID", "MENUNAME", "STATUS", "DRIVE", "PATH",
                                               "STARTUP", "CONFIRM", "MASK"}),
            (std::vector<std::string>{
                "L 01|&Office|A|||||", "L 04|A&ddl Pgms|A|||||",
                "L 0401|&Calc|A|||||", "L 0407|&Notes|A|||||",
                "L 0599|&Other group|A|||||",
                "L 0408|Word Processor|A|D|\\BAT|1.BAT|True|*.*",
                "L 0409|Ledger|A|C||2.BAT|True|*.*",
                "L 0410|open slot|A|D|\\BAT|3.BAT|True|*.*",
                "L 0411|Spreadsheet Plus|A||||True|*.*", "L 0412|Tail|A||||True|*.*",
                "L 0413|Fax|A||||True|*.*"}));
}

// Drive and directory are stored as PATH spells them, here in lower case and without the closing
// backslash. The batch name is stored in upper case even where the file on disk is 2.bat.
TEST_F(Slotmend, EntriesAreFoundAsThePathWritesThem) {
  const TestTable table = AddlTable({{"04    ", kAddl}});
  PutTable(table);
  PutSysdef(SlotLine(1, "Tools") + SlotLine(2, "Games"));
  machine.SetEnvironment("PATH", "c:\\util\\");
  machine.Put('C', "\\UTIL\\1.BAT", "@echo 1");
  machine.Put('C', "\\UTIL\\2.bat", "@echo 2");
  EXPECT_EQ(machine.Slotmend({kTable, "C"}).exitCode, 0);
  EXPECT_EQ(Table(), WithAppended(table, {Appended("0400", "Tools", 'c', "\\util", "1.BAT"),
                                          Appended("0401", "Games", 'c', "\\util", "2.BAT")}));
}

// New entries are numbered after the last one of the "A&ddl Pgms" group.
TEST_F(Slotmend, NumbersAfterTheGroupsLastEntry) {
  // "4099" and " 4" do not begin with "04" and so do not count for the group. With two captions
  // the first record wins, even though its number is higher. In "group full" the first slot could
  // still become 0499, but the second has no number left, and then neither may stay in the table.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::string> ids;  // empty: refused
    const char* console;
  } cases[] = {
      {"group entry only", {{"04    ", kAddl}}, {"0400", "0401"}, ""},
      {"0401 and 0407", {{"0407  ", "&Notes"}, {"04    ", kAddl}, {"0401  ", "&Calc"}},
       {"0408", "0409"}, ""},
      {"other groups", {{"04    ", kAddl}, {"0599  ", "x"}, {"4099  ", "x"}, {" 4    ", "x"}},
       {"0400", "0401"}, ""},
      {"six digits", {{"04    ", kAddl}, {"040004", "&Rates"}}, {"040005", "040006"}, ""},
      {"caption case", {{"04    ", "A&DDL PGMS and more"}}, {"0400", "0401"}, ""},
      {"first caption", {{"07    ", kAddl}, {"04    ", kAddl}}, {"0700", "0701"}, ""},
      {"group full", {{"04    ", kAddl}, {"0498  ", "x"}}, {}, "menu id error : addgl.dbf\r\n"},
      {"not numeric", {{"04    ", kAddl}, {"04AB  ", "x"}}, {}, "menu id error : addgl.dbf\r\n"},
      {"no group", {{"04    ", "Addl Pgms"}}, {}, "no A&ddl Pgms entry : addgl.dbf\r\n"},
  };
  // One slot list serves all the cases. No batch files are put on the machine, so drive, path and
  // startup stay blank in the expected records.
  PutSysdef(SlotLine(1, "First") + SlotLine(2, "Second"));
  for (const auto& c : cases) {
    const TestTable table = AddlTable(c.entries);
    PutTable(table);
    const auto run = machine.Slotmend({kTable, "C"});
    EXPECT_EQ(run.console, c.console) << c.what;
    if (c.ids.empty()) {
      EXPECT_EQ(run.exitCode, 255) << c.what;
      EXPECT_EQ(Table(), table.Bytes()) << c.what;
    } else {
      EXPECT_EQ(run.exitCode, 0) << c.what;
      EXPECT_EQ(Table(), WithAppended(table, {Appended(c.ids[0], "First"),
                                              Appended(c.ids[1], "Second")}))
          << c.what;
    }
  }
}

// A deleted record counts like a live one, for the group and for its last entry.
TEST_F(Slotmend, DeletedRecordsCount) {
  TestTable table = AddlTable({{"04    ", kAddl}, {"0403  ", "&Old"}});
  // A star in byte 0 is the dBase mark for a deleted record. Index 1 is the group's own entry and
  // index 2 is 0403, so both the caption search and the numbering have to look at deleted records;
  // otherwise 0404 could not come out.
  table.records[1][0] = '*';
  table.records[2][0] = '*';
  PutTable(table);
  PutSysdef(SlotLine(1, "First"));
  EXPECT_EQ(machine.Slotmend({kTable, "C"}).exitCode, 0);
  EXPECT_EQ(Table(), WithAppended(table, {Appended("0404", "First")}));
}

// The slot list that is read depends on the second argument; none found ends the run quietly.
TEST(SlotmendSources, ReadsTheFirstSlotListThatOpens) {
  const char* const kAll[] = {"C:\\sysdef.dat", "C:\\kirvo\\sysdef.dat", "D:\\kirvo\\sysdef.dat"};
  // "C" in either case tries the three files in the order of kAll. Any other argument here, even
  // "CC", goes straight to the one on D, which is why "D" finds nothing when only the two on C are
  // present.
  const struct {
    const char* source;
    std::vector<int> present;  // indexes into kAll
    int read;  // -1: none
    bool withD = true;
  } cases[] = {
      {"C", {0, 1, 2}, 0},     {"c", {1, 2}, 1},        {"C", {2}, 2},
      {"1", {0, 1, 2}, 2},     {"D", {0, 1}, -1},       {"C", {}, -1},
      {"C", {}, -1, false},    {"CC", {0, 2}, 2},
  };
  for (const auto& c : cases) {
    std::vector<menutable_test::DriveSpec> drives = {{'C', "fixed"}};
    if (c.withD) drives.push_back({'D', "fixed"});
    // The drives differ from case to case, so each one builds its own machine. Without D the last
    // place to look is on a drive that does not exist, and that too must end without a message.
    MenuMachine machine(drives);
    const TestTable table = AddlTable({{"04    ", kAddl}});
    machine.Put('C', kTableFile, table.Bytes());
    for (int i : c.present) {
      const std::string path = kAll[i];
      // The index goes into the slot's name, so the appended record tells which list was read. The
      // first character of the path is the drive, and substr(2) leaves out the drive and its
      // colon.
      machine.Put(path[0], path.substr(2), SlotLine(1, "From " + std::to_string(i)));
    }
    const auto run = machine.Slotmend({kTable, c.source});
    EXPECT_EQ(run.console, "") << c.source << " " << c.read;
    const std::vector<uint8_t> after = machine.Get('C', kTableFile);
    if (c.read < 0) {
      EXPECT_EQ(run.exitCode, 255) << c.source;
      EXPECT_EQ(after, table.Bytes()) << c.source;
    } else {
      EXPECT_EQ(run.exitCode, 0) << c.source;
      EXPECT_EQ(after, WithAppended(table, {Appended("0400", "From " + std::to_string(c.read))}))
          << c.source << " " << c.read;
    }
  }
}

// Tables that new records cannot safely follow are refused before anything is written.
TEST_F(Slotmend, RefusesTablesItCannotAppendTo) {
  PutSysdef(SlotLine(1, "First"));
  const TestTable table = AddlTable({{"04    ", kAddl}});
  const std::vector<uint8_t> good = table.Bytes();
  // The fields add up to 199 bytes, and the deletion mark makes 200. The table is otherwise usable
  // and has its group entry, so only the record length can be the reason to refuse it.
  TestTable otherLayout({{"MENUID", 'C', 6}, {"MENUNAME", 'C', 30}, {"REST", 'C', 163}});
  otherLayout.Add({{"MENUID", "04"}, {"MENUNAME", kAddl}});
  // Works on a fresh copy each time, so every case differs from the good table in one place only.
  // The bytes must fit inside the table, as std::copy overwrites and does not extend it.
  auto changed = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> t = good;
    std::copy(bytes.begin(), bytes.end(), t.begin() + at);
    return t;
  };
  std::vector<uint8_t> uncounted = good;
  const std::string extra = table.Record({{"MENUID", "0409"}});
  // The extra record goes in before the last byte, the end mark, while the count in the header
  // stays at 2. The file is then one record longer than its header says.
  uncounted.insert(uncounted.end() - 1, extra.begin(), extra.end());
  // Offset 4 is the low byte of the record count: 3 is claimed where 2 are present. The header end
  // follows 32 bytes of header and 11 field descriptors of 32 bytes each, at offset 384.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* console;
  } cases[] = {
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 20),
       "file header read error : addgl.dbf\r\n"},
      {"dBase IV", changed(0, {0x04}), "file format error : addgl.dbf\r\n"},
      {"header end missing", changed(32 + 11 * 32, {' '}), "file format error : addgl.dbf\r\n"},
      {"200-byte records", otherLayout.Bytes(), "file format error : addgl.dbf\r\n"},
      {"count past the records", changed(4, {3}), "file size error : addgl.dbf\r\n"},
      {"record not counted", uncounted, "file size error : addgl.dbf\r\n"},
      {"other byte at the end", changed(good.size() - 1, {' '}), "file size error : addgl.dbf\r\n"},
  };
  for (const auto& c : cases) {
    machine.Put('C', kTableFile, c.bytes);
    const auto run = machine.Slotmend({kTable, "C"});
    EXPECT_EQ(run.exitCode, 255) << c.what;
    EXPECT_EQ(run.console, c.console) << c.what;
    EXPECT_EQ(Table(), c.bytes) << c.what;
  }
  // The message says addgl.dbf although NONE.DBF was asked for: the name in it is fixed and not
  // taken from the argument.
  const auto missing = machine.Slotmend({"C:\\XJ\\NONE.DBF", "C"});
  EXPECT_EQ(missing.exitCode, 255);
  EXPECT_EQ(missing.console, "file open error : addgl.dbf\r\n");
  // None, one and three arguments are tried, as exactly two are required. The first element names
  // its type because the loop needs it to work out the type of the whole list; the plain braces
  // after it then become vectors too.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {kTable}, {kTable, "C", "extra"}}) {
    const auto usage = machine.Slotmend(arguments);
    EXPECT_EQ(usage.exitCode, 255);
    EXPECT_EQ(usage.console, "ussage::slotmend fullpath(addgl.dbf) <C|1>\r\n");
  }
}

// A table without its end mark loses nothing: the records follow the counted ones.
TEST_F(Slotmend, TableWithoutEndMarkGetsOne) {
  const TestTable table = AddlTable({{"04    ", kAddl}});
  std::vector<uint8_t> bytes = table.Bytes();
  bytes.pop_back();
  machine.Put('C', kTableFile, bytes);
  PutSysdef(SlotLine(1, "First"));
  // Without the mark the file is one byte shorter than a complete table, yet this is accepted,
  // unlike a wrong byte in the same place. The first new record starts where the mark would have
  // been.
  EXPECT_EQ(machine.Slotmend({kTable, "C"}).exitCode, 0);
  EXPECT_EQ(Table(), WithAppended(table, {Appended("0400", "First")}));
}

TEST_F(Slotmend, SlotListWithoutSlotsLeavesTheTableAlone) {
  const TestTable table = AddlTable({{"04    ", kAddl}});
  PutTable(table);
  // The very first line ends the list, so "After" is not reached. A list that opens but has no
  // slots is a success with exit code 0, while a list that cannot be found gives 255.
  PutSysdef(SlotLine(1, "OPEN SLOT") + SlotLine(2, "After"));
  const auto run = machine.Slotmend({kTable, "C"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(Table(), table.Bytes());
}

// A parent that changed PATH (SET PATH, or an engine's own environment) hands its block over:
// that PATH is the one searched, not the machine's.
TEST_F(Slotmend, SearchesThePathOfItsOwnEnvironment) {
  const TestTable table = AddlTable({{"04    ", kAddl}});
  PutTable(table);
  PutSysdef(SlotLine(1, "Tools"));
  // Both directories get a 1.BAT, so the path in the appended record shows which PATH was
  // searched.
  machine.SetEnvironment("PATH", "C:\\DOS");
  machine.Put('C', "\\DOS\\1.BAT", "@echo machine");
  machine.Put('C', "\\UTIL\\1.BAT", "@echo handed over");
  const std::string block = pc::dos::EnvironmentBlock({"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\UTIL"});
  const std::string file = machine.Host('C', "\\ENV.BLK");
  // The stream is a temporary and closes at the end of this statement, so the block is completely
  // on disk before slotmend runs.
  std::ofstream(file, std::ios::binary) << block;
  ::setenv(pc::dos::kEnvironmentVariable, file.c_str(), 1);
  // The variable is set in the test process itself and has to be removed right after the run, or
  // later tests would be pointed at this block as well.
  const auto run = machine.Slotmend({kTable, "C"});
  ::unsetenv(pc::dos::kEnvironmentVariable);
  pc::dos::ResetProgramEnvironment();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Table(), WithAppended(table, {Appended("0400", "Tools", 'C', "\\UTIL", "1.BAT")}));
}

// Nothing checks for entries taken over before: a second run appends the slots again.
TEST_F(Slotmend, SecondRunAppendsTheSlotsAgain) {
  const TestTable table = AddlTable({{"04    ", kAddl}});
  PutTable(table);
  PutSysdef(SlotLine(1, "First") + SlotLine(2, "Second"));
  machine.SetEnvironment("PATH", "C:\\BAT");
  machine.Put('C', "\\BAT\\2.BAT", "@echo 2");
  EXPECT_EQ(machine.Slotmend({kTable, "C"}).exitCode, 0);
  EXPECT_EQ(machine.Slotmend({kTable, "C"}).exitCode, 0);
  // The second run numbers on from 0401, the last entry of the first, but counts its slots from 1
  // again. "Second" therefore finds 2.BAT both times.
  EXPECT_EQ(Table(), WithAppended(table, {Appended("0400", "First"),
                                          Appended("0401", "Second", 'C', "\\BAT", "2.BAT"),
                                          Appended("0402", "First"),
                                          Appended("0403", "Second", 'C', "\\BAT", "2.BAT")}));
  EXPECT_EQ(menutable_test::DbfInfoSummary(machine.Host('C', kTableFile)),
            "11 Columns,  6 Records in file");
}

// A failed read or write leaves the table as it was.
TEST(SlotmendFaults, FailuresLeaveTheTableAsItWas) {
  const TestTable table = AddlTable({{"04    ", kAddl}});
  const size_t records = 2 * 245;  // what two new records add, with the end mark moved
  // The disk limits follow the order of writing. After 300 bytes the first record of 245 is
  // written and the second is not; after 490 both records are, but not the end mark; after 491
  // only the header with the new count is left, which has its own message.
  const struct {
    const char* what;
    std::function<void(MenuMachine&)> fault;
    const char* console;
  } cases[] = {
      {"slot list unreadable", [](MenuMachine& m) { m.FailReads('C', "\\sysdef.dat"); },
       "file read error : sysdef.dat\r\n"},
      {"table not writable", [](MenuMachine& m) { m.FailWrites('C', kTableFile); },
       "file write error : addgl.dbf\r\n"},
      {"disk full in the records", [](MenuMachine& m) { m.FullAfter('C', 300); },
       "file write error : addgl.dbf\r\n"},
      {"disk full at the end mark", [&](MenuMachine& m) { m.FullAfter('C', records); },
       "file write error : addgl.dbf\r\n"},
      {"disk full at the header", [&](MenuMachine& m) { m.FullAfter('C', records + 1); },
       "file header write error : addgl.dbf\r\n"},
  };
  for (const auto& c : cases) {
    // A new machine for each case keeps one fault from reaching the next.
    MenuMachine machine{{{'C', "fixed"}}};
    machine.Put('C', kTableFile, table.Bytes());
    machine.Put('C', "\\sysdef.dat", SlotLine(1, "First") + SlotLine(2, "Second"));
    // The fault is set after the files are in place, so that putting them there neither fails nor
    // uses up the disk limit.
    c.fault(machine);
    const auto run = machine.Slotmend({kTable, "C"});
    EXPECT_EQ(run.exitCode, 255) << c.what;
    EXPECT_EQ(run.console, c.console) << c.what;
    // In the disk-full cases part of the new data has already been written when the failure comes,
    // so the run must take it back: the old length, end mark and count all have to match again.
    EXPECT_EQ(machine.Get('C', kTableFile), table.Bytes()) << c.what;
  }
}

}  // namespace

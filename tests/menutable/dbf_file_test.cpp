// The table layer on files of the emulated PC.
#include <gtest/gtest.h>

#include "tests/menutable/dbf_builder.h"
#include "tests/menutable/menu_machine.h"
#include "tests/menutable/table_readers.h"
#include "tools/menutable/dbf_table.h"

namespace {

using menutable::DbfAppendRecords;
using menutable::DbfClose;
using menutable::DbfOpen;
using menutable::DbfReadRecord;
using menutable::DbfWriteRecord;
using menutable_test::MenuMachine;
using menutable_test::TestTable;

// Holds a machine with one fixed drive and a three-record table whose header is 97 bytes and whose
// records are 14. SetUp only fills the table in memory. A test changes version or pad bytes first
// and then calls Put, because Bytes() takes its snapshot at that moment.
class DbfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    table.Add({{"NAME", "ALPHA"}, {"SIZE", "1"}});
    table.Add({{"NAME", "BETA"}, {"SIZE", "2"}});
    table.Add({{"NAME", "GAMMA"}, {"SIZE", "3"}});
  }
  void Put() const { machine.Put('C', "\\T.DBF", table.Bytes()); }
  std::vector<uint8_t> Get() const { return machine.Get('C', "\\T.DBF"); }

  MenuMachine machine{{{'C', "fixed"}}};
  TestTable table{{{"NAME", 'C', 8}, {"SIZE", 'N', 5}}};
};

// Record numbers count from 1, so record 2 is records[1].
TEST_F(DbfFile, RewritingARecordChangesOnlyThatRecord) {
  Put();
  auto t = DbfOpen("C:\\T.DBF");
  ASSERT_TRUE(t);
  std::vector<uint8_t> record(t->recordLength);
  ASSERT_EQ(DbfReadRecord(*t, 2, record), 0);
  EXPECT_EQ(std::string(record.begin(), record.end()), table.records[1]);
  const std::string changed = table.Record({{"NAME", "DELTA"}, {"SIZE", "42"}});
  ASSERT_EQ(DbfWriteRecord(*t, 2, std::vector<uint8_t>(changed.begin(), changed.end())), 0);
  EXPECT_EQ(DbfClose(std::move(t)), 0);

  std::vector<uint8_t> want = table.Bytes();
  // Record 2 starts at 97 + 14 = 111. The rest of the expected file, header date and end mark
  // included, stays as first built, so a rewrite that also touched the header would fail here.
  std::copy(changed.begin(), changed.end(), want.begin() + table.HeaderLength() + table.RecordLength());
  EXPECT_EQ(Get(), want);
  const std::string path = machine.Host('C', "\\T.DBF");
  EXPECT_EQ(menutable_test::DbfInfoSummary(path), "2 Columns,  3 Records in file");
  EXPECT_EQ(menutable_test::DbfReadRows(path, {"NAME", "SIZE"}),
            (std::vector<std::string>{"L ALPHA|1", "L DELTA|42", "L GAMMA|3"}));
}

TEST_F(DbfFile, OpenAndCloseWithoutWritesLeavesTheFileAlone) {
  // 0x83 differs from the builder's usual 0x03 in its high bit, so an open or close that wrote
  // back a standard version byte would show in the comparison.
  table.version = 0x83;
  Put();
  auto t = DbfOpen("C:\\T.DBF");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->recordCount, 3u);
  EXPECT_EQ(DbfClose(std::move(t)), 0);
  EXPECT_EQ(Get(), table.Bytes());
}

// Records start at the header length as stored, past any pad byte after the descriptors.
TEST_F(DbfFile, RecordsFollowTheStoredHeaderLength) {
  // The stored header length becomes 98, so record 3 starts at 98 + 2 * 14 = 126. A start worked
  // out from the descriptors alone would be one byte early.
  table.padBytes = 1;
  Put();
  auto t = DbfOpen("C:\\T.DBF");
  ASSERT_TRUE(t);
  std::vector<uint8_t> record(t->recordLength);
  ASSERT_EQ(DbfReadRecord(*t, 3, record), 0);
  EXPECT_EQ(std::string(record.begin(), record.end()), table.records[2]);
  EXPECT_EQ(DbfClose(std::move(t)), 0);
}

// Record 0 lies before the first one, and record 5 would start at 97 + 4 * 14 = 153 in a file of
// 140 bytes. The short buffer holds 13 of the 14 bytes. A refused write must leave the modified
// flag at 0 and the file as it was.
TEST_F(DbfFile, RecordsOutsideTheFileOrBufferAreRefused) {
  Put();
  auto t = DbfOpen("C:\\T.DBF");
  ASSERT_TRUE(t);
  std::vector<uint8_t> record(t->recordLength);
  std::vector<uint8_t> shortBuffer(t->recordLength - 1);
  EXPECT_EQ(DbfReadRecord(*t, 0, record), 1);
  EXPECT_EQ(DbfReadRecord(*t, 5, record), 1);
  EXPECT_EQ(DbfReadRecord(*t, 1, shortBuffer), 1);
  EXPECT_EQ(DbfWriteRecord(*t, 0, record), 1);
  EXPECT_EQ(DbfWriteRecord(*t, 1, shortBuffer), 1);
  EXPECT_EQ(t->modified, 0);
  EXPECT_EQ(DbfClose(std::move(t)), 0);
  EXPECT_EQ(Get(), table.Bytes());
}

// The first open comes before any Put, so the file does not exist yet.
TEST_F(DbfFile, DamagedOrMissingTablesDoNotOpen) {
  EXPECT_FALSE(DbfOpen("C:\\T.DBF"));
  std::vector<uint8_t> bytes = table.Bytes();
  // The length is stored low byte first as 14, 0, so clearing this byte makes it 0.
  bytes[10] = 0;  // record length
  machine.Put('C', "\\T.DBF", bytes);
  EXPECT_FALSE(DbfOpen("C:\\T.DBF"));
  // Forty bytes hold the 32-byte fixed part and only 8 bytes of the first descriptor.
  machine.Put('C', "\\T.DBF", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40));
  EXPECT_FALSE(DbfOpen("C:\\T.DBF"));
}

// Appended records follow the counted ones; what cannot be appended whole is not appended at all.
TEST_F(DbfFile, AppendsWholeRecordsAfterTheCountedOnes) {
  Put();
  auto t = DbfOpen("C:\\T.DBF");
  ASSERT_TRUE(t);
  const std::string one = table.Record({{"NAME", "DELTA"}, {"SIZE", "4"}});
  const std::string two = table.Record({{"NAME", "EPSILON"}, {"SIZE", "5"}});
  const std::string both = one + two;
  const std::vector<uint8_t> records(both.begin(), both.end());
  // 27 bytes are one whole record and 13 bytes of the next. The call must refuse them all, not
  // keep the whole one.
  EXPECT_EQ(DbfAppendRecords(*t, std::span(records).first(records.size() - 1)), 1);
  EXPECT_EQ(DbfAppendRecords(*t, {}), 1);
  EXPECT_EQ(Get(), table.Bytes());
  EXPECT_EQ(DbfAppendRecords(*t, records), 0);
  EXPECT_EQ(t->recordCount, 5u);
  EXPECT_EQ(t->modified, 0);  // the count is on disk already
  EXPECT_EQ(DbfClose(std::move(t)), 0);
  // Bytes() now gives the count as 5 and puts the end mark after the new records, at 97 + 5 * 14 =
  // 167, so the append must have moved both.
  table.records.push_back(one);
  table.records.push_back(two);
  EXPECT_EQ(Get(), table.Bytes());
  EXPECT_EQ(menutable_test::DbfReadRows(machine.Host('C', "\\T.DBF"), {"NAME"}),
            (std::vector<std::string>{"L ALPHA", "L BETA", "L GAMMA", "L DELTA", "L EPSILON"}));
}

}  // namespace

/*
 * Checks header parsing and field lookup on bytes built in memory, with no file or machine
 * involved. Each test takes a consistent table from the builder, changes it either through its
 * members or by patching the finished bytes, and hands the result to DbfParseHeader. Changes
 * through the members keep the header consistent, while patched bytes make it contradict itself.
 * The lookup tests then use the parsed header to turn field names into record offsets.
 */
#include <gtest/gtest.h>

#include "tests/menutable/dbf_builder.h"
#include "tools/menutable/dbf_table.h"
#include "tools/menutable/menu_record.h"

namespace {

using menutable::DbfFindField;
using menutable::DbfHeader;
using menutable::DbfParseHeader;
using menutable_test::MenuTable;
using menutable_test::TestTable;

// Gives a 97-byte header and 14-byte records, 126 bytes in all with the end mark. The patch
// offsets in RefusesDamagedHeaders rest on this layout.
TestTable TwoFieldTable() {
  TestTable t({{"NAME", 'C', 8}, {"SIZE", 'N', 5}});
  t.Add({{"NAME", "ALPHA"}, {"SIZE", "12"}});
  t.Add({{"NAME", "BETA"}});
  return t;
}

TEST(DbfHeader, ReadsCountsDateAndFields) {
  TestTable t = TwoFieldTable();
  DbfHeader h;
  ASSERT_TRUE(DbfParseHeader(t.Bytes(), h));
  EXPECT_EQ(h.version, 3);
  EXPECT_EQ(h.date, t.date);
  EXPECT_EQ(h.recordCount, 2u);
  // 32 fixed bytes, two descriptors of 32 and the end byte make 97; the deletion flag and fields
  // of 8 and 5 make a record of 14.
  EXPECT_EQ(h.headerLength, 97);
  EXPECT_EQ(h.recordLength, 14);
  ASSERT_EQ(h.fieldCount, 2);
  ASSERT_EQ(h.fields.size(), 2u);
  EXPECT_STREQ(h.fields[1].name.data(), "SIZE");
  EXPECT_EQ(h.fields[1].type, 'N');
  EXPECT_EQ(h.fields[1].length, 5);
}

// 0x8B is 10001011 in binary and ends in 011, so it opens; 0x30 ends in 000 and is refused,
// although its high bits are set too.
TEST(DbfHeader, VersionByteLowThreeBitsMustBeThree) {
  const struct {
    uint8_t version;
    bool opens;
  } cases[] = {{0x03, true}, {0x83, true}, {0x8B, true}, {0x04, false}, {0x30, false},
               {0x02, false}};
  for (const auto& c : cases) {
    TestTable t = TwoFieldTable();
    t.version = c.version;
    DbfHeader h;
    EXPECT_EQ(DbfParseHeader(t.Bytes(), h), c.opens) << std::hex << int{c.version};
  }
}

// A header that disagrees with itself would send record reads and field copies astray.
TEST(DbfHeader, RefusesDamagedHeaders) {
  // Numbers are stored low byte first: header length at 8, record length at 10. A header length of
  // 65 leaves room for one descriptor, so the end byte is looked for at 64, where the second
  // descriptor's name begins. The true end byte is at 32 + 2 * 32 = 96. A first field of 9 makes
  // the fields add up to 15 against a stored 14.
  const struct {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"header length 32", 8, {32, 0}},
      {"header length 0", 8, {0, 0}},
      {"header length past the data", 8, {0xFF, 0x7F}},
      {"header length one descriptor short", 8, {65, 0}},
      {"record length 0", 10, {0, 0}},
      {"record length 1", 10, {1, 0}},
      {"record length longer than the fields", 10, {15, 0}},
      {"record length shorter than the fields", 10, {13, 0}},
      {"terminator missing", 96, {0x20}},
      {"field longer than the record says", 32 + 16, {9}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = TwoFieldTable().Bytes();
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.at);
    DbfHeader h;
    EXPECT_FALSE(DbfParseHeader(bytes, h)) << c.what;
  }
  DbfHeader h;
  std::vector<uint8_t> shortHeader = TwoFieldTable().Bytes();
  // The cut falls inside the first descriptor, which runs from 32 to 63, while the header still
  // claims 97 bytes.
  shortHeader.resize(60);
  EXPECT_FALSE(DbfParseHeader(shortHeader, h)) << "descriptors cut off";
}

// Field count comes from (header length - 33) / 32; records start at the header length as stored.
TEST(DbfHeader, PadByteAfterTerminatorKeepsFieldCount) {
  TestTable t = TwoFieldTable();
  // (98 - 33) / 32 is 65 / 32, which rounds down to 2, so one pad byte adds no field.
  t.padBytes = 1;
  DbfHeader h;
  ASSERT_TRUE(DbfParseHeader(t.Bytes(), h));
  EXPECT_EQ(h.fieldCount, 2);
  EXPECT_EQ(h.headerLength, 98);
}

TEST(DbfHeader, FindsFieldsByNameWithoutRegardToCase) {
  TestTable t = MenuTable();
  // Ten characters, so the lookup has to compare a long name in full: STARTUP alone must no longer
  // match, just as PAT and PATHX must not match PATH.
  t.fields[7].name = "STARTUPXYZ";
  DbfHeader h;
  ASSERT_TRUE(DbfParseHeader(t.Bytes(), h));
  const struct {
    const char* name;
    int offset;  // -1: not found
    size_t length;
  } cases[] = {{"PATH", 46, 50},       {"path", 46, 50},    {"PAT", -1, 0},
               {"PATHX", -1, 0},       {"MENUID", 1, 6},    {"STARTUPXYZ", 96, 103},
               {"StartupXyz", 96, 103}, {"STARTUP", -1, 0}, {"", -1, 0}};
  for (const auto& c : cases) {
    auto place = DbfFindField(h, c.name);
    if (c.offset < 0) {
      EXPECT_FALSE(place) << c.name;
    } else {
      ASSERT_TRUE(place) << c.name;
      EXPECT_EQ(place->offset, static_cast<size_t>(c.offset)) << c.name;
      EXPECT_EQ(place->length, c.length) << c.name;
    }
  }
}

// The test menu table must describe the record layout that other tools write blind.
TEST(DbfHeader, MenuTableFixtureHasTheMenuRecordLayout) {
  // Offsets add up from the deletion flag: STATUS is at 1 + 6 + 30 + 6 + 1 = 44 and the whole
  // record is 245 bytes. Changing a length in MenuTable moves every later field and breaks this
  // agreement.
  DbfHeader h;
  ASSERT_TRUE(DbfParseHeader(MenuTable().Bytes(), h));
  EXPECT_EQ(h.recordLength, menutable::kMenuRecordLength);
  const struct {
    const char* name;
    size_t offset;
  } places[] = {{"MENUID", menutable::kMenuIdOffset},     {"MENUNAME", menutable::kMenuNameOffset},
                {"STATUS", menutable::kMenuStatusOffset}, {"DRIVE", menutable::kMenuDriveOffset},
                {"PATH", menutable::kMenuPathOffset},     {"STARTUP", menutable::kMenuStartupOffset}};
  for (const auto& p : places) EXPECT_EQ(DbfFindField(h, p.name)->offset, p.offset) << p.name;
}

}  // namespace

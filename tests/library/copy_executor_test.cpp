// Whole GetQuedFiles runs over libraries written by the kit: the installed bytes, dates,
// attributes and log, the replace decisions, block boundaries, and every way a member can fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "meridune/library/copy_executor.h"
#include "meridune/common/crc16.h"
#include "meridune/machine/file_stamps.h"
#include "meridune/library/install_log.h"
#include "meridune/library/library_format.h"
#include "meridune/library/member_copy.h"
#include "meridune/library/member_entries.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/script/system_variables.h"
#include "meridune/system/file_switches.h"
#include "tests/library/library_fixture.h"
#include "tests/support/file_size_limit.h"

namespace meridune::test {
namespace {

using namespace meridune::pvl;

std::string Text(std::size_t size) {
  std::string s;
  while (s.size() < size) s += "The agent's day: policies, quotes and clients. ";
  return s.substr(0, size);
}

kit::LibraryMember Packed(std::string name, std::string data, std::uint8_t method) {
  kit::LibraryMember m = Member(std::move(name), std::move(data));
  m.method = method;
  return m;
}

class ExecutorTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    pc.AddFixed('D', "D");
    BuildDriveMap();
    RunSettings.InstallFromDrive = 'D';
  }
  // The library on D:, opened.
  void Library(kit::LibrarySpec spec) {
    ResetLibrary();
    QueueState = QueueStateRecord{};
    if (spec.libraryName.empty()) spec.libraryName = "Executor";
    WriteLibrary(spec, "LIB.PVL", {"D"});
    LibraryState.LibraryFilePath = "D:\\LIB.PVL";
    OpenLibrary();
  }
  std::optional<int> Install(const std::vector<std::string>& lines) {
    std::vector<std::string> script{"[InstallationDirectory] := C:\\APP"};
    script.insert(script.end(), lines.begin(), lines.end());
    return RunLines(script);
  }
  std::string Installed(const std::string& rel) { return pc.Read("C", rel); }
  bool Exists(const std::string& rel) { return std::filesystem::exists(pc.Host("C/" + rel)); }
  static FileDateTime StampOf(const std::string& path) {
    pc::dos::Handle h = 0;
    FileDateTime stamp;
    if (pc::dos::OpenFile(path, pc::dos::kOpenRead, h) != 0) return stamp;
    pc::dos::GetFileDateTime(h, stamp.Date, stamp.Time);
    pc::dos::CloseFile(h);
    return stamp;
  }
  static std::uint8_t AttributesOf(const std::string& path) {
    std::uint8_t a = 0xFF;
    pc::dos::GetAttributes(path, a);
    return a;
  }
  // Shown in a box, or on the console (warnings before the windows are up).
  bool Asked(const std::string& text) const {
    if (console.find(text) != std::string::npos) return true;
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ExecutorTest, EveryMethodInstallsWithItsDateAttributesAndLog) {
  kit::LibrarySpec spec;
  spec.destinations = {"[InstallationDirectory]\\DATA"};
  spec.members = {Member("STORED.TXT", Text(5000)), Packed("PACK11.EXE", Text(30000), Method11),
                  Packed("PACK10.DAT", Noise(20000, 5), Method10), Member("EMPTY.DAT", ""),
                  Packed("NOCRC.TXT", Text(100), Method11)};
  spec.members[1].attributes = 0x21;
  spec.members[1].date = 0x2A5C;  // 2001: the log's year has three digits
  spec.members[2].destination = 1;
  spec.members[3].date = 0x0021;
  spec.members[3].time = 0x0000;
  spec.members[4].crcValid = false;
  Library(spec);
  ASSERT_EQ(Install({"Logging ON", "QueFiles", "STORED.TXT", "PACK1?.*", "EMPTY.DAT", "EndQueFiles",
                     "QueFiles to C:\\TOOLS noreplace", "NOCRC.TXT", "EndQueFiles", "GetQuedFiles", "Beep"}),
            std::nullopt)
      << console;
  EXPECT_EQ(Installed("APP/STORED.TXT"), Text(5000));
  EXPECT_EQ(Installed("APP/PACK11.EXE"), Text(30000));
  EXPECT_EQ(Installed("APP/DATA/PACK10.DAT"), Noise(20000, 5));
  EXPECT_EQ(Installed("APP/EMPTY.DAT"), "");
  EXPECT_EQ(Installed("TOOLS/NOCRC.TXT"), Text(100));
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
  EXPECT_EQ(AttributesOf("C:\\APP\\PACK11.EXE"), 0x21);
  EXPECT_EQ(AttributesOf("C:\\APP\\STORED.TXT"), 0x20);
  EXPECT_EQ(StampOf("C:\\APP\\PACK11.EXE").Date, 0x2A5C);
  EXPECT_EQ(StampOf("C:\\APP\\PACK11.EXE").Time, 0x51F2);
  EXPECT_EQ(StampOf("C:\\APP\\EMPTY.DAT").Date, 0x0021);
  EXPECT_EQ(Installed("APP/LOGFILE"),
            "==========\r\n"
            "C:\\APP\\STORED.TXT\r\n  09/01/96  10:15:36  5000\r\n"
            "C:\\APP\\PACK11.EXE\r\n  02/28/101  10:15:36  30000\r\n"
            "C:\\APP\\DATA\\PACK10.DAT\r\n  09/01/96  10:15:36  20000\r\n"
            "C:\\APP\\EMPTY.DAT\r\n  01/01/80  00:00:00  0\r\n"
            "C:\\TOOLS\\NOCRC.TXT\r\n  09/01/96  10:15:36  100\r\n");
  // The run emptied the queue and put the destinations back.
  EXPECT_EQ(QueueState.QueuedCount, 0);
  EXPECT_EQ(QueueState.NextToSlot, 1);
  EXPECT_EQ(GetMemberWord(4, FieldDestination), 0);
  EXPECT_EQ(GetMemberByte(0, FieldQueueFlags), 0);
  EXPECT_EQ(LibraryState.LibraryHandle, 0);
  EXPECT_EQ(QueueRequiredSpace(), 0);
  // Nothing queued: GetQuedFiles does nothing.
  ASSERT_EQ(Install({"GetQuedFiles"}), std::nullopt);
}

TEST_F(ExecutorTest, BlockBoundariesGiveTheSameBytes) {
  kit::LibrarySpec spec;
  for (std::size_t size : {16383u, 16384u, 16385u, 40000u})
    spec.members.push_back(Member("S" + std::to_string(size) + ".BIN", Noise(size, static_cast<unsigned>(size))));
  spec.members.push_back(Packed("N11.BIN", Noise(40000, 1), Method11));  // packed beyond 16 KB
  spec.members.push_back(Packed("N10.BIN", Noise(40000, 2), Method10));
  spec.members.push_back(Packed("T11.TXT", Text(300000), Method11));
  spec.members.push_back(Packed("T10.TXT", Text(300000), Method10));
  Library(spec);
  EXPECT_GT(GetMemberLong(4, FieldStoredSize), 16384u);
  EXPECT_GT(GetMemberLong(5, FieldStoredSize), 16384u);
  ASSERT_EQ(Install({"QueAllFiles", "GetQuedFiles"}), std::nullopt) << console;
  for (const kit::LibraryMember& m : spec.members)
    EXPECT_EQ(Installed("APP/" + m.name), std::string(m.data.begin(), m.data.end())) << m.name;
}

TEST_F(ExecutorTest, ReplaceDecisions) {
  const struct {
    const char* what;
    std::string options;
    bool readOnly;
    bool replacementInquiry, readOnlyInquiry;
    std::uint16_t targetDate;  // the member's date is 0x2121
    std::vector<std::uint16_t> keys;
    bool replaced;
    int questions;  // replace questions shown
  } cases[] = {
      {"inquire, yes", "inquire", false, true, true, 0x2121, {'Y'}, true, 1},
      {"inquire, no", "inquire", false, true, true, 0x2121, {'N'}, false, 1},
      {"noreplace", "noreplace", false, true, true, 0x2121, {}, false, 0},
      {"ifnewer, same date", "ifnewer noinquiry", false, true, true, 0x2121, {}, false, 0},
      {"ifnewer, older target", "ifnewer noinquiry", false, true, true, 0x2021, {}, true, 0},
      {"always noinquiry", "always noinquiry", false, true, true, 0x2121, {}, true, 0},
      {"inquiry off", "noreplace", false, false, true, 0x2121, {}, true, 0},
      {"read-only, asked once", "inquire", true, true, true, 0x2121, {'Y'}, true, 1},
      {"read-only, no", "always noinquiry", true, true, true, 0x2121, {'N'}, false, 1},
      {"read-only, inquiry off", "always noinquiry", true, true, false, 0x2121, {}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kit::LibrarySpec spec;
    spec.members = {Member("A.TXT", "new")};
    Library(spec);
    pc.Write("C", "APP/A.TXT", "old");
    pc::dos::Handle h = 0;
    ASSERT_EQ(pc::dos::OpenFile("C:\\APP\\A.TXT", pc::dos::kOpenReadWrite, h), 0);
    pc::dos::SetFileDateTime(h, c.targetDate, 0x51F2);
    pc::dos::CloseFile(h);
    pc::dos::SetAttributes("C:\\APP\\A.TXT", c.readOnly ? 0x21 : 0x20);
    FileSwitches.ReplacementInquiry = c.replacementInquiry;
    FileSwitches.ReadOnlyInquiry = c.readOnlyInquiry;
    Keys.assign(c.keys.begin(), c.keys.end());
    screens.clear();
    ASSERT_EQ(Install({"QueAllFiles " + c.options, "GetQuedFiles"}), std::nullopt) << console;
    EXPECT_EQ(Installed("APP/A.TXT"), c.replaced ? "new" : "old");
    int questions = 0;
    for (const std::string& s : screens) questions += s.find("is already present.") != std::string::npos;
    EXPECT_EQ(questions, c.questions);
    pc::dos::SetAttributes("C:\\APP\\A.TXT", 0);
  }
}

TEST_F(ExecutorTest, BackUpKeepsTheOldFileUnderItsBackupName) {
  kit::LibrarySpec spec;
  spec.members = {Member("A.TXT", "new")};
  Library(spec);
  pc.Write("C", "APP/A.TXT", "old");
  ASSERT_EQ(Install({"QueAllFiles always noinquiry", "GetQuedFiles BackUp"}), std::nullopt) << console;
  EXPECT_EQ(Installed("APP/A.TXT"), "new");
  EXPECT_EQ(Installed("APP/A.01"), "old");
}

TEST_F(ExecutorTest, ACrcOrSizeMismatchAsksAndNoEndsTheRun) {
  kit::LibrarySpec spec;
  spec.members = {Member("BAD.TXT", "expected bytes"), Member("NEXT.TXT", "next")};
  spec.members[0].stored = std::vector<std::uint8_t>{'o', 't', 'h', 'e', 'r'};
  spec.members[0].crcValid = false;  // the size alone shows the damage
  Library(spec);
  Keys = {'Y'};
  ASSERT_EQ(Install({"Logging ON", "QueAllFiles", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_TRUE(Asked("Crc error in extraction of C:\\APP\\BAD.TXT."));
  EXPECT_EQ(Installed("APP/BAD.TXT"), "other");  // yes keeps what was installed
  EXPECT_EQ(Installed("APP/NEXT.TXT"), "next");
  EXPECT_EQ(Installed("APP/LOGFILE"), "==========\r\nC:\\APP\\BAD.TXT\r\n     CRC Error\r\n");

  Library(spec);
  pc.Write("C", "APP/BAD.TXT", "previous");
  Keys = {'N'};
  EXPECT_EQ(Install({"QueAllFiles always noinquiry", "GetQuedFiles"}), 0);
  EXPECT_EQ(Installed("APP/BAD.TXT"), "previous");
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
}

// An entry that stores no byte is damaged when it promises some: it asks as any size mismatch
// does. One that promises none is an empty file without a question, even with a wrong CRC.
TEST_F(ExecutorTest, AnEntryThatStoresNothingAsksWhenItPromisesBytes) {
  const struct {
    const char* what;
    std::string expanded;  // what the directory promises
    bool wrongCrc;
    std::uint16_t key;
    bool asked;
    const char* installed;  // the target afterwards
    bool ended;
  } cases[] = {
      {"promises bytes, no", "payload", false, 'N', true, "previous", true},
      {"promises bytes, yes", "payload", false, 'Y', true, "", false},
      {"promises nothing", "", false, 'N', false, "", false},
      {"promises nothing, wrong CRC", "", true, 'N', false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kit::LibrarySpec spec;
    spec.members = {Member("EMPTY.TXT", c.expanded)};
    spec.members[0].stored = std::vector<std::uint8_t>{};
    Library(spec);
    if (c.wrongCrc) SetMemberWord(0, FieldCrc, 0x1234);
    pc.Write("C", "APP/EMPTY.TXT", "previous");
    std::filesystem::remove(pc.Host("C/APP/LOGFILE"));
    Keys = {c.key};
    screens.clear();
    const std::optional<int> end = Install({"Logging ON", "QueAllFiles always noinquiry", "GetQuedFiles"});
    EXPECT_EQ(end.has_value(), c.ended) << console;
    EXPECT_EQ(Asked("Crc error in extraction of C:\\APP\\EMPTY.TXT."), c.asked);
    EXPECT_EQ(Installed("APP/EMPTY.TXT"), c.installed);
    EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
    const bool mismatch = !c.expanded.empty() || c.wrongCrc;
    EXPECT_EQ(Installed("APP/LOGFILE").find("     CRC Error\r\n") != std::string::npos, mismatch);
  }
}

// The temporary file takes a name that no file has, so a user's files of the series survive, and
// a member of any valid name, one of the series included, installs.
TEST_F(ExecutorTest, TemporaryFilesNeverTakeAnExistingName) {
  kit::LibrarySpec spec;
  spec.members = {Member("A.TXT", "new a"), Member("B.TXT", "b")};
  Library(spec);
  pc.Write("C", "APP/~MERIDUN.TMP", "the user's");
  pc.Write("C", "APP/~MERIDUN.000", "the user's too");
  pc.Write("C", "APP/A.TXT", "old a");
  ASSERT_EQ(Install({"QueAllFiles always noinquiry", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_EQ(Installed("APP/A.TXT"), "new a");
  EXPECT_EQ(Installed("APP/B.TXT"), "b");
  EXPECT_EQ(Installed("APP/~MERIDUN.TMP"), "the user's");
  EXPECT_EQ(Installed("APP/~MERIDUN.000"), "the user's too");
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{"~MERIDUN.000"});

  spec.members = {Member("~MERIDUN.TMP", "tmp"), Member("~MERIDUN.000", "zero"), Member("~MERIDUN.001", "one"),
                  Member("NEXT.TXT", "next")};
  Library(spec);
  ASSERT_EQ(Install({"QueAllFiles to C:\\NEW", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_EQ(Installed("NEW/~MERIDUN.TMP"), "tmp");
  EXPECT_EQ(Installed("NEW/~MERIDUN.000"), "zero");
  EXPECT_EQ(Installed("NEW/~MERIDUN.001"), "one");
  EXPECT_EQ(Installed("NEW/NEXT.TXT"), "next");
  EXPECT_EQ(TemporaryFilesIn("C/NEW"), (std::vector<std::string>{"~MERIDUN.000", "~MERIDUN.001"}));
}

// A host folder may hold two files that DOS shows as one name: the new file still takes the
// name, and nothing else is left under it or under a temporary name.
TEST_F(ExecutorTest, ANameThatTwoHostFilesAnswerToIsReplacedWhole) {
  kit::LibrarySpec spec;
  spec.members = {Member("DATA.BIN", "new")};
  Library(spec);
  pc.Write("C", "APP/DATA.BIN", "old");
  pc.Write("C", "APP/data.bin", "old too");
  ASSERT_EQ(Install({"QueAllFiles always noinquiry", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_EQ(Installed("APP/DATA.BIN"), "new");
  EXPECT_FALSE(Exists("APP/data.bin"));
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
}

// The new file cannot take its place (it went missing while the user was asked about the damaged
// member): the old target is back under its name, with BackUp too, and the run ends as before.
TEST_F(ExecutorTest, WhenTheNewFileCannotTakeItsPlaceTheOldOneStays) {
  for (const char* options : {"", "BackUp"}) {
    SCOPED_TRACE(options);
    kit::LibrarySpec spec;
    spec.members = {Member("A.TXT", "expected")};
    spec.members[0].stored = std::vector<std::uint8_t>{'s', 'h', 'o', 'r', 't'};
    spec.members[0].crcValid = false;
    Library(spec);
    pc.Write("C", "APP/A.TXT", "old");
    onWait = [this](int) {
      for (const std::string& name : TemporaryFilesIn("C/APP"))
        std::filesystem::rename(pc.Host("C/APP/" + name), pc.Host("C/MOVED.BIN"));
    };
    Keys = {'Y', 'Y'};
    console.clear();
    EXPECT_EQ(Install({"QueAllFiles always noinquiry", std::string("GetQuedFiles ") + options}), 0);
    onWait = nullptr;
    EXPECT_EQ(pc.Read("C", "MOVED.BIN"), "short");
    EXPECT_TRUE(Asked("creating a binary file"));
    EXPECT_EQ(Installed("APP/A.TXT"), "old");
    EXPECT_FALSE(Exists("APP/A.01"));
    EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
  }
}

// A root installation directory ends in its backslash: the log's name has one before its file.
TEST_F(ExecutorTest, TheLogOfARootInstallationDirectory) {
  const struct {
    const char* setLog;  // the SetLogFileTo line, or none
    const char* name;
    const char* file;  // on C:
  } cases[] = {
      {"SetLogFileTo [InstallationDirectory]\\INSTALL.LOG", "C:\\INSTALL.LOG", "INSTALL.LOG"},
      {nullptr, "C:\\LOGFILE", "LOGFILE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::LibrarySpec spec;
    spec.members = {Member("A.TXT", "a")};
    Library(spec);
    RunSettings.InstallationLogName.clear();
    std::vector<std::string> lines{"[InstallationDirectory] := C:\\", "Logging ON"};
    if (c.setLog) lines.push_back(c.setLog);
    lines.insert(lines.end(), {"QueAllFiles", "GetQuedFiles"});
    ASSERT_EQ(RunLines(lines), std::nullopt) << console;
    EXPECT_EQ(RunSettings.InstallationLogName, c.name);
    EXPECT_EQ(Installed(c.file), "==========\r\nC:\\A.TXT\r\n  09/01/96  10:15:36  1\r\n");
    EXPECT_EQ(Installed("A.TXT"), "a");
  }
}

TEST_F(ExecutorTest, AFailedReadLeavesThePreviousFile) {
  kit::LibrarySpec spec;
  spec.members = {Member("A.TXT", Noise(30000, 3)), Member("B.TXT", "b")};
  Library(spec);
  // The library loses the end of its member data.
  std::string file = pc.Read("D", "LIB.PVL");
  pc.Write("C", "APP/A.TXT", "previous");
  Reconfigure([](pc::machine::MachineConfig& m) { m.drives[3]->faults.failRead = {"\\LIB.PVL"}; });
  pc::dos::SetCriticalErrorHandler([](const pc::dos::CriticalError&) { return pc::dos::CriticalAnswer::kFail; });
  Keys = {'Y'};
  ASSERT_EQ(Install({"Logging ON", "QueAllFiles always noinquiry", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_TRUE(Asked("Couldn't fully extract file C:\\APP\\A.TXT."));
  EXPECT_EQ(Installed("APP/A.TXT"), "previous");
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
  EXPECT_NE(Installed("APP/LOGFILE").find("     Couldn't fully extract file C:\\APP\\A.TXT. Continue?\r\n"),
            std::string::npos);
}

TEST_F(ExecutorTest, ADiskThatFillsUpIsAFailedWrite) {
  kit::LibrarySpec spec;
  spec.members = {Member("BIG.DAT", Noise(50000, 4))};
  Library(spec);
  pc.Write("C", "APP/BIG.DAT", "previous");
  Reconfigure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.fullAfter = 20000; });
  Keys = {'Y', 'Y'};
  ASSERT_EQ(Install({"QueAllFiles always noinquiry", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_TRUE(Asked("Error on drive C.  Disk is full."));
  EXPECT_TRUE(Asked("Couldn't fully extract file C:\\APP\\BIG.DAT."));
  EXPECT_EQ(Installed("APP/BIG.DAT"), "previous");
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
}

// The PC holds the member's last bytes back until the file closes; when the host refuses them
// then, the member has failed as one whose disk filled up during the copy.
TEST_F(ExecutorTest, AWriteTheHostRefusesAtTheCloseIsAFailedWrite) {
  kit::LibrarySpec spec;
  spec.members = {Member("BIG.DAT", Noise(100000, 6)), Packed("PACKED.DAT", Noise(100000, 7), Method11)};
  Library(spec);
  pc.Write("C", "APP/BIG.DAT", "previous");
  Keys = {'Y', 'Y', 'Y', 'Y'};
  std::optional<int> end;
  {
    FileSizeLimit limit(60000);
    end = Install({"QueAllFiles always noinquiry", "GetQuedFiles"});
  }
  ASSERT_EQ(end, std::nullopt) << console;
  EXPECT_TRUE(Asked("Error on drive C.  Disk is full."));
  EXPECT_TRUE(Asked("Couldn't fully extract file C:\\APP\\BIG.DAT."));
  EXPECT_TRUE(Asked("Couldn't fully extract file C:\\APP\\PACKED.DAT."));
  EXPECT_EQ(Installed("APP/BIG.DAT"), "previous");
  EXPECT_FALSE(Exists("APP/PACKED.DAT"));
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
}

TEST_F(ExecutorTest, AKeyStopsInstallingAndCtrlXEndsTheRun) {
  kit::LibrarySpec spec;
  spec.members = {Member("A.DAT", Noise(40000, 6)), Member("B.DAT", "b")};
  Library(spec);
  pc.Write("C", "APP/A.DAT", "previous");
  // A letter, then yes to "stop installing?": the member is dropped and the run goes on.
  pc::bios::TypeKey('x');
  Keys = {'Y'};
  ASSERT_EQ(Install({"Logging ON", "QueAllFiles always noinquiry", "GetQuedFiles", "Beep"}), std::nullopt) << console;
  EXPECT_TRUE(Asked("Do you wish to stop installing?"));
  EXPECT_EQ(Installed("APP/A.DAT"), "previous");
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
  EXPECT_FALSE(Exists("APP/B.DAT"));
  EXPECT_EQ(Installed("APP/LOGFILE"), "==========\r\nC:\\APP\\A.DAT\r\n     User Aborted\r\n");
  // The stopped member is not installed, so QUESIZE still counts it: a script tells a finished
  // copy by QUESIZE 0.
  EXPECT_EQ(SystemValues.QueuedTotalSize, 40960 + 2048);

  // A letter and no: the same member goes on.
  Library(spec);
  pc::bios::TypeKey('x');
  Keys = {'N'};
  ASSERT_EQ(Install({"QueAllFiles always noinquiry", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_EQ(Installed("APP/A.DAT"), Noise(40000, 6));

  // Ctrl-X and yes: the run ends, the partial file goes, the previous file stays.
  Library(spec);
  pc.Write("C", "APP/A.DAT", "previous");
  std::filesystem::remove(pc.Host("C/APP/LOGFILE"));
  pc::bios::TypeKey(24);
  Keys = {'Y'};
  EXPECT_EQ(Install({"Logging ON", "QueAllFiles always noinquiry", "GetQuedFiles"}), 0);
  EXPECT_EQ(Installed("APP/A.DAT"), "previous");
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
  EXPECT_EQ(Installed("APP/LOGFILE"), "==========\r\nC:\\APP\\A.DAT\r\n     User Aborted\r\n");
  EXPECT_TRUE(Asked("Some files were selected but not installed."));

  // With NoInterruption the key stays in the type-ahead.
  Library(spec);
  pc::bios::TypeKey('x');
  ASSERT_EQ(Install({"QueAllFiles always noinquiry", "GetQuedFiles NoInterruption"}), std::nullopt) << console;
  EXPECT_EQ(Installed("APP/B.DAT"), "b");
  EXPECT_TRUE(pc::bios::KeyAvailable());
}

TEST_F(ExecutorTest, MembersTheDirectoryCannotDescribeAreRefused) {
  kit::LibrarySpec spec;
  spec.members = {Member("EVIL.TXT", "x"), Member("DEST.TXT", "y"), Member("VOL.TXT", "z"), Member("GOOD.TXT", "g"),
                  Member("NOMETHOD.TXT", "n")};
  Library(spec);
  std::span<std::uint8_t> name = GetMemberFieldPointer(0, FieldName);
  std::fill(name.begin(), name.end(), 0);
  std::copy_n("..\\BOOT.INI", 10, name.begin());
  LibraryState.OriginalDestinations[1] = 0x8001;
  SetMemberByte(2, FieldStartVolume, 2);
  SetMemberByte(4, FieldMethod, CrcValid);
  Keys = {'Y', 'Y', 'Y', 'Y'};
  ASSERT_EQ(Install({"QueAllFiles", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_EQ(Installed("APP/GOOD.TXT"), "g");
  EXPECT_FALSE(std::filesystem::exists(pc.Host("C/BOOT.INI")));
  EXPECT_FALSE(Exists("APP/DEST.TXT"));
  EXPECT_FALSE(Exists("APP/VOL.TXT"));
  EXPECT_FALSE(Exists("APP/NOMETHOD.TXT"));
  EXPECT_TRUE(Asked("unrecognized packing type"));
}

// Without an installation directory the executor asks for the drive, then proposes the library's
// default directory on it: one backslash between them however the library writes the name.
TEST_F(ExecutorTest, TheLibrarysDefaultDirectoryIsProposedOnTheChosenDrive) {
  for (const char* stored : {"APP", "\\APP"}) {
    kit::LibrarySpec spec;
    spec.defaultDirectory = stored;
    spec.members = {Member("A.TXT", "a")};
    Library(spec);
    SystemValues.InstallationDirectory.clear();
    RunSettings.InstallationDrive = 0;
    Keys = {kKeyEnter, kKeyEnter};  // the drive menu's first drive (C:), then the proposal as it is
    ASSERT_EQ(RunLines({"QueAllFiles", "GetQuedFiles"}), std::nullopt) << stored << console;
    EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\APP") << stored;
    EXPECT_EQ(Installed("APP/A.TXT"), "a") << stored;
  }
}

TEST_F(ExecutorTest, TheLogsDateLine) {
  EXPECT_EQ(LogDateLine(0x2121, 0x51F2, 7), "  09/01/96  10:15:36  7");
  EXPECT_EQ(LogDateLine(0x0021, 0x0000, 0), "  01/01/80  00:00:00  0");
  EXPECT_EQ(LogDateLine(static_cast<std::uint16_t>((2026 - 1980) << 9 | 12 << 5 | 31), 23 << 11 | 59 << 5 | 29, 1),
            "  12/31/126  23:59:58  1");
}

}  // namespace
}  // namespace meridune::test

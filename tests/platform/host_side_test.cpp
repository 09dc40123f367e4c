// What the DOS layer keeps of the host between calls (directory listings, attributes, writes
// held back) never shows a program, a child or the host anything but the truth.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "tests/support/dos_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_machine.h"

using namespace pc::dos;
namespace fs = std::filesystem;

namespace {

// The names find-first/next gives for a pattern, in order ("." and ".." included).
std::vector<std::string> Listing(std::string_view pattern) {
  std::vector<std::string> names;
  FindData found;
  for (uint16_t e = FindFirst(pattern, kAttrDirectory, found); e == 0; e = FindNext(found)) names.push_back(found.name);
  return names;
}

uint16_t OpenStatus(std::string_view path) {
  Handle h = 0;
  uint16_t e = OpenFile(path, kOpenRead, h);
  if (e == 0) CloseFile(h);
  return e;
}

TEST(Listings, ChangesMadeFromOutsideBetweenCallsAreSeen) {
  const struct {
    const char* name;
    std::function<void(TempMachine&)> change;
    std::vector<std::string> listing;  // of C:\DIR\*.* afterwards
    uint16_t openOld;  // opening C:\DIR\OLD.TXT afterwards
  } cases[] = {
      {"a file added", [](TempMachine& pc) { pc.Write("C", "DIR/NEW.TXT", "n"); },
       {".", "..", "NEW.TXT", "OLD.TXT"}, kOk},
      {"a file deleted", [](TempMachine& pc) { fs::remove(pc.Host("C/DIR/OLD.TXT")); },
       {".", ".."}, kFileNotFound},
      {"a file renamed", [](TempMachine& pc) { fs::rename(pc.Host("C/DIR/OLD.TXT"), pc.Host("C/DIR/ren.txt")); },
       {".", "..", "REN.TXT"}, kFileNotFound},
      {"a file made a directory", [](TempMachine& pc) {
         fs::remove(pc.Host("C/DIR/OLD.TXT"));
         fs::create_directory(pc.Host("C/DIR/OLD.TXT"));
       }, {".", "..", "OLD.TXT"}, kAccessDenied},
      {"the directory replaced", [](TempMachine& pc) {
         fs::remove_all(pc.Host("C/DIR"));
         pc.Write("C", "DIR/OTHER.TXT", "o");
       }, {".", "..", "OTHER.TXT"}, kFileNotFound},
      {"a file added right after one the PC made", [](TempMachine& pc) {
         ASSERT_EQ(WriteAll("C:\\DIR\\MINE.TXT", "m"), 0);
         pc.Write("C", "DIR/THEIRS.TXT", "t");
       }, {".", "..", "MINE.TXT", "OLD.TXT", "THEIRS.TXT"}, kOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    pc.Write("C", "DIR/OLD.TXT", "old");
    ASSERT_EQ(OpenStatus("C:\\DIR\\OLD.TXT"), kOk);  // the PC has read both directories
    c.change(pc);
    EXPECT_EQ(Listing("C:\\DIR\\*.*"), c.listing);
    EXPECT_EQ(OpenStatus("C:\\DIR\\OLD.TXT"), c.openOld);
  }
}

// Of two host files that DOS sees as one name, the other is seen once the PC moved the first away.
TEST(Listings, ANameTwoHostFilesAnswerToShowsTheOtherWhenOneGoes) {
  const struct {
    const char* name;
    std::function<uint16_t()> moveAway;
  } cases[] = {
      {"deleted", [] { return DeleteFile("C:\\A.TXT"); }},
      {"renamed", [] { return RenameFile("C:\\A.TXT", "C:\\B.TXT"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    pc.Write("C", "A.TXT", "upper");
    pc.Write("C", "a.txt", "lower");
    ASSERT_EQ(OpenStatus("C:\\A.TXT"), kOk);
    ASSERT_EQ(c.moveAway(), 0);
    EXPECT_EQ(OpenStatus("C:\\A.TXT"), kOk);
    EXPECT_FALSE(pc.Exists("C", "A.TXT"));
    EXPECT_TRUE(pc.Exists("C", "a.txt"));
  }
}

// A directory the PC renamed or removed leaves nothing of its old contents under its old name.
TEST(Listings, ADirectoryGoneByDosTakesItsContentsAlong) {
  const struct {
    const char* name;
    std::function<uint16_t()> remove;
  } cases[] = {
      {"renamed", [] { return RenameFile("C:\\A", "C:\\B"); }},
      {"removed", [] {
         if (uint16_t e = DeleteFile("C:\\A\\X.TXT")) return e;
         return RemoveDirectory("C:\\A");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    ASSERT_EQ(MakeDirectory("C:\\A"), 0);
    ASSERT_EQ(WriteAll("C:\\A\\X.TXT", "x"), 0);
    ASSERT_EQ(Listing("C:\\A\\*.*"), (std::vector<std::string>{".", "..", "X.TXT"}));
    ASSERT_EQ(c.remove(), 0);
    ASSERT_EQ(MakeDirectory("C:\\A"), 0);
    EXPECT_EQ(Listing("C:\\A\\*.*"), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(OpenStatus("C:\\A\\X.TXT"), kFileNotFound);
  }
}

// Attributes are kept in memory; these are the points where another program may look.
TEST(Sidecar, AttributesReachTheDiskAtEachFlushPoint) {
  const struct {
    const char* name;
    std::function<void()> point;
  } cases[] = {
      {"flush", [] { FlushDrives(); }},
      {"end of the program", [] { EndDosProgram(); }},
      {"drives read again", [] { RereadDrives(); }},
      {"DOS reset", [] { ResetDos(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    pc.Write("C", "SUB/A.TXT", "a");
    ASSERT_EQ(SetAttributes("C:\\SUB\\A.TXT", kAttrReadOnly | kAttrHidden), 0);
    c.point();
    EXPECT_EQ(pc.Read("C", ".brim-attributes"), "03 SUB\\A.TXT\n");
    uint8_t attributes = 0;
    ASSERT_EQ(GetAttributes("C:\\SUB\\A.TXT", attributes), 0);
    EXPECT_EQ(attributes, kAttrReadOnly | kAttrHidden);
  }
}

// A disk taken out takes the attributes set on it along: none lands on the next disk.
TEST(Sidecar, AttributesStayOnTheDiskTheyWereSetOn) {
  TempMachine pc;
  pc.AddFloppy('A', {"disk1", "disk2"});
  ASSERT_EQ(WriteAll("A:\\X.TXT", "one"), 0);
  ASSERT_EQ(SetAttributes("A:\\X.TXT", kAttrReadOnly), 0);
  ASSERT_TRUE(pc::machine::InsertDisk('A', 1));
  EXPECT_EQ(OpenStatus("A:\\X.TXT"), kFileNotFound);
  ASSERT_EQ(WriteAll("A:\\X.TXT", "two"), 0);
  ASSERT_TRUE(pc::machine::InsertDisk('A', 0));
  uint8_t attributes = 0;
  ASSERT_EQ(GetAttributes("A:\\X.TXT", attributes), 0);
  EXPECT_EQ(attributes, kAttrReadOnly);
  FlushDrives();
  EXPECT_EQ(pc.Read("disk1", ".brim-attributes"), "01 X.TXT\n");
  EXPECT_EQ(pc.Read("disk2", ".brim-attributes"), "20 X.TXT\n");
}

// Bytes a handle holds back are there for every later call, through any handle or path.
TEST(HeldBackWrites, EveryLaterCallSeesThem) {
  const struct {
    const char* name;
    std::function<std::string(TempMachine&, Handle writer, Handle other)> look;
    std::string want;
  } cases[] = {
      {"find-first gives the size", [](TempMachine&, Handle, Handle) {
         FindData found;
         return FindFirst("C:\\A.TXT", 0, found) == 0 ? std::to_string(found.size) : "none";
       }, "11"},
      {"another handle reads them", [](TempMachine&, Handle, Handle other) {
         std::array<uint8_t, 32> buffer{};
         size_t done = 0;
         ReadFile(other, buffer, done);
         return std::string(buffer.begin(), buffer.begin() + done);
       }, "hello world"},
      {"another handle finds the end", [](TempMachine&, Handle, Handle other) {
         uint32_t end = 0;
         SeekFile(other, 0, kSeekEnd, end);
         return std::to_string(end);
       }, "11"},
      {"the file renamed", [](TempMachine& pc, Handle, Handle) {
         return RenameFile("C:\\A.TXT", "C:\\B.TXT") == 0 ? pc.Read("C", "B.TXT") : "refused";
       }, "hello world"},
      {"a duplicate closed", [](TempMachine& pc, Handle writer, Handle) {
         Handle copy = 0;
         DuplicateHandle(writer, copy);
         return CloseFile(copy) == 0 ? pc.Read("C", "A.TXT") : "failed";
       }, "hello world"},
      {"before a child runs", [](TempMachine& pc, Handle, Handle) {
         FlushDrives();
         return pc.Read("C", "A.TXT");
       }, "hello world"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    pc.Write("C", "A.TXT", "");
    Handle writer = 0, other = 0;
    ASSERT_EQ(OpenFile("C:\\A.TXT", kOpenReadWrite, writer), 0);
    ASSERT_EQ(OpenFile("C:\\A.TXT", kOpenRead, other), 0);
    size_t done = 0;
    ASSERT_EQ(WriteFile(writer, Bytes("hello "), done), 0);
    ASSERT_EQ(WriteFile(writer, Bytes("world"), done), 0);
    EXPECT_EQ(c.look(pc, writer, other), c.want);
    EXPECT_EQ(CloseFile(writer), 0);
    CloseFile(other);
  }
}

// The host refuses the bytes only when they are given to it (here past a file size limit): the
// program hears of it from the call that gives them, never a success for lost bytes.
TEST(HeldBackWrites, AHostFailureIsReportedWhereTheProgramLooks) {
  const struct {
    const char* name;
    std::function<uint16_t(Handle)> last;  // the call after the writes
  } cases[] = {
      {"close", [](Handle h) { return CloseFile(h); }},
      {"date set", [](Handle h) {
         uint16_t e = SetFileDateTime(h, (12 << 9) | (3 << 5) | 4, 0);
         CloseFile(h);
         return e;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    Handle h = 0;
    ASSERT_EQ(CreateFile("C:\\BIG.DAT", 0, h), 0);
    const std::vector<uint8_t> block(16384, 'x');
    bool writeReported = false;
    uint16_t last = 0;
    {
      FileSizeLimit limit(40000);
      for (int i = 0; i < 5; ++i) {
        size_t done = 0;
        if (WriteFile(h, block, done) != 0 || done != block.size()) writeReported = true;
      }
      last = c.last(h);
    }
    EXPECT_TRUE(writeReported || last != 0);
  }
}

}  // namespace

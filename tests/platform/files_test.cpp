// Handles, attributes, directories and find-first/next on a temporary machine.
#include <sys/stat.h>
#include <utime.h>

#include <functional>

#include <functional>

#include <gtest/gtest.h>

#include "platform/bios/clock.h"
#include "platform/dos/dos.h"
#include "platform/dos/shell/command_processor.h"
#include "platform/machine/settings.h"
#include "tests/support/dos_bytes.h"
#include "tests/support/temp_machine.h"

using namespace pc::dos;

namespace {

TEST(Handles, ReadWriteSeekTruncateDup) {
  TempMachine pc;
  Handle h = 0;
  ASSERT_EQ(CreateFile("C:\\A.TXT", 0, h), 0);
  size_t done = 0;
  ASSERT_EQ(WriteFile(h, Bytes("hello world"), done), 0);
  EXPECT_EQ(done, 11u);
  uint32_t pos = 0;
  ASSERT_EQ(SeekFile(h, 5, kSeekStart, pos), 0);
  ASSERT_EQ(TruncateFile(h), 0);
  Handle d = 0;
  ASSERT_EQ(DuplicateHandle(h, d), 0);
  ASSERT_EQ(SeekFile(d, 0, kSeekStart, pos), 0);
  std::array<uint8_t, 32> buf{};
  ASSERT_EQ(ReadFile(h, buf, done), 0);  // the copy moved the shared position
  EXPECT_EQ(std::string(buf.begin(), buf.begin() + done), "hello");
  EXPECT_EQ(SeekFile(h, -1, kSeekEnd, pos), 0);
  EXPECT_EQ(pos, 4u);
  EXPECT_EQ(SeekFile(h, -10, kSeekCurrent, pos), kInvalidFunction);
  CloseFile(h);
  CloseFile(d);
  EXPECT_EQ(CloseFile(d), kInvalidHandle);
  EXPECT_EQ(pc.Read("C", "A.TXT"), "hello");
}

TEST(Handles, CreateNewAndOpenModes) {
  TempMachine pc;
  pc.Write("C", "OLD.TXT", "old");
  Handle h = 0;
  EXPECT_EQ(CreateNewFile("C:\\OLD.TXT", 0, h), kFileExists);
  EXPECT_EQ(OpenFile("C:\\MISSING.TXT", kOpenRead, h), kFileNotFound);
  EXPECT_EQ(OpenFile("C:\\NODIR\\X.TXT", kOpenRead, h), kPathNotFound);
  EXPECT_EQ(OpenFile("C:\\OLD.TXT", 7, h), kInvalidAccess);
  ASSERT_EQ(OpenFile("C:\\OLD.TXT", kOpenRead | 0x40, h), 0);  // a share mode is accepted
  size_t done = 0;
  EXPECT_EQ(WriteFile(h, Bytes("x"), done), kAccessDenied);
  CloseFile(h);
}

TEST(Handles, TooManyOpenFiles) {
  TempMachine pc;
  pc.Write("C", "F.TXT", "f");
  std::vector<Handle> open;
  Handle h = 0;
  while (OpenFile("C:\\F.TXT", kOpenRead, h) == 0) open.push_back(h);
  EXPECT_EQ(open.size(), 15u);  // 20 handles, five standard ones
  EXPECT_EQ(OpenFile("C:\\F.TXT", kOpenRead, h), kTooManyOpenFiles);
  EXPECT_EQ(GetExtendedError().code, kTooManyOpenFiles);
  for (Handle x : open) CloseFile(x);
}

TEST(Attributes, ReadOnlyIsEnforcedEvenAsRoot) {
  TempMachine pc;
  ASSERT_EQ(WriteAll("C:\\RO.TXT", "keep"), 0);
  uint8_t a = 0;
  ASSERT_EQ(GetAttributes("C:\\RO.TXT", a), 0);
  EXPECT_EQ(a, kAttrArchive);
  ASSERT_EQ(SetAttributes("C:\\RO.TXT", kAttrReadOnly), 0);
  Handle h = 0;
  EXPECT_EQ(OpenFile("C:\\RO.TXT", kOpenWrite, h), kAccessDenied);
  EXPECT_EQ(CreateFile("C:\\RO.TXT", 0, h), kAccessDenied);
  EXPECT_EQ(DeleteFile("C:\\RO.TXT"), kAccessDenied);
  EXPECT_EQ(RenameFile("C:\\RO.TXT", "C:\\RW.TXT"), kAccessDenied);
  EXPECT_EQ(pc.Read("C", "RO.TXT"), "keep");
  // The attributes live in the sidecar: a fresh DOS layer sees them too.
  ResetDos();
  ASSERT_EQ(GetAttributes("c:\\ro.txt", a), 0);
  EXPECT_EQ(a, kAttrReadOnly);
  ASSERT_EQ(SetAttributes("C:\\RO.TXT", 0), 0);
  ASSERT_EQ(OpenFile("C:\\RO.TXT", kOpenReadWrite, h), 0);
  size_t done = 0;
  ASSERT_EQ(WriteFile(h, Bytes("x"), done), 0);
  CloseFile(h);
  ASSERT_EQ(GetAttributes("C:\\RO.TXT", a), 0);
  EXPECT_EQ(a, kAttrArchive);  // set by the write
  EXPECT_EQ(SetAttributes("C:\\RO.TXT", kAttrVolume), kAccessDenied);
}

TEST(Directories, MakeChangeRemove) {
  TempMachine pc;
  ASSERT_EQ(MakeDirectory("C:\\TOOLS"), 0);
  EXPECT_EQ(MakeDirectory("C:\\TOOLS"), kAccessDenied);
  EXPECT_EQ(MakeDirectory("C:\\NO\\SUB"), kPathNotFound);
  ASSERT_EQ(ChangeDirectory("C:\\TOOLS"), 0);
  std::string cwd;
  ASSERT_EQ(GetCurrentDirectory(0, cwd), 0);
  EXPECT_EQ(cwd, "TOOLS");
  ASSERT_EQ(WriteAll("X.TXT", "x"), 0);  // relative to the current directory
  EXPECT_TRUE(pc.Exists("C", "TOOLS/X.TXT"));
  EXPECT_EQ(RemoveDirectory("C:\\TOOLS"), kRemoveCurrentDirectory);
  ASSERT_EQ(ChangeDirectory(".."), 0);
  EXPECT_EQ(RemoveDirectory("C:\\TOOLS"), kAccessDenied);  // not empty
  ASSERT_EQ(DeleteFile("C:\\TOOLS\\X.TXT"), 0);
  ASSERT_EQ(RemoveDirectory("C:\\TOOLS"), 0);
  EXPECT_EQ(ChangeDirectory("C:\\TOOLS"), kPathNotFound);
  EXPECT_EQ(GetCurrentDirectory(4, cwd), kInvalidDrive);
}

TEST(Directories, CurrentDirectoryLimit) {
  TempMachine pc;
  std::string path = "C:";
  uint16_t last = 0;
  for (int i = 0; i < 10 && last == 0; ++i) {
    path += "\\DIRNAME" + std::to_string(i);
    last = MakeDirectory(path);
  }
  // 63 characters fit (seven 8-character names and their separators), the eighth does not.
  EXPECT_EQ(last, kPathNotFound);
  EXPECT_EQ(path.size() - 3, 71u);
}

TEST(Directories, RenameRules) {
  TempMachine pc;
  pc.AddFixed('D', "D");
  ASSERT_EQ(WriteAll("C:\\A.TXT", "a"), 0);
  ASSERT_EQ(WriteAll("C:\\B.TXT", "b"), 0);
  EXPECT_EQ(RenameFile("C:\\A.TXT", "C:\\B.TXT"), kAccessDenied);
  EXPECT_EQ(RenameFile("C:\\A.TXT", "D:\\A.TXT"), kNotSameDevice);
  EXPECT_EQ(RenameFile("C:\\NONE.TXT", "C:\\C.TXT"), kFileNotFound);
  ASSERT_EQ(MakeDirectory("C:\\SUB"), 0);
  ASSERT_EQ(RenameFile("c:\\a.txt", "C:\\SUB\\c.txt"), 0);
  EXPECT_EQ(pc.Read("C", "SUB/C.TXT"), "a");
  EXPECT_FALSE(pc.Exists("C", "A.TXT"));
}

TEST(Find, OrderMasksAndSnapshot) {
  TempMachine pc;
  pc.Write("C", "DIR/b.txt", "bb");
  pc.Write("C", "DIR/A.TXT", "a");
  pc.Write("C", "DIR/C.DAT", "c");
  pc.Write("C", "DIR/H.TXT", "h");
  pc.Write("C", "DIR/not eight three.txt", "x");
  std::filesystem::create_directories(pc.Host("C/DIR/SUB"));
  ASSERT_EQ(SetAttributes("C:\\DIR\\H.TXT", kAttrHidden), 0);
  auto names = [](const char* pattern, uint8_t mask) {
    std::vector<std::string> out;
    FindData f;
    for (uint16_t e = FindFirst(pattern, mask, f); e == 0; e = FindNext(f)) out.push_back(f.name);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names("C:\\DIR\\*.*", 0), (V{"A.TXT", "B.TXT", "C.DAT"}));
  EXPECT_EQ(names("C:\\DIR\\*.*", kAttrHidden), (V{"A.TXT", "B.TXT", "C.DAT", "H.TXT"}));
  EXPECT_EQ(names("C:\\DIR\\*.*", 0x13), (V{".", "..", "A.TXT", "B.TXT", "C.DAT", "H.TXT", "SUB"}));
  EXPECT_EQ(names("C:\\DIR\\*.TXT", 0), (V{"A.TXT", "B.TXT"}));
  EXPECT_EQ(names("C:\\DIR\\?.TXT", 0), (V{"A.TXT", "B.TXT"}));
  EXPECT_EQ(names("C:\\DIR\\A?.TXT", 0), (V{"A.TXT"}));  // '?' matches a trailing blank
  EXPECT_EQ(names("C:\\DIR\\*", 0x10), (V{".", "..", "SUB"}));
  EXPECT_EQ(names("C:\\DIR\\b.txt", 0), (V{"B.TXT"}));
  EXPECT_EQ(names("C:\\*.*", 0x10), (V{"DIR"}));  // no "." in the root
  FindData f;
  EXPECT_EQ(FindFirst("C:\\DIR\\*.XYZ", 0, f), kNoMoreFiles);
  EXPECT_EQ(FindFirst("C:\\NODIR\\*.*", 0, f), kPathNotFound);
  // Deleting while iterating is safe: the snapshot holds.
  ASSERT_EQ(FindFirst("C:\\DIR\\*.*", 0, f), 0);
  EXPECT_EQ(f.size, 1u);
  ASSERT_EQ(DeleteFile("C:\\DIR\\B.TXT"), 0);
  ASSERT_EQ(FindNext(f), 0);
  EXPECT_EQ(f.name, "B.TXT");
  EXPECT_EQ(f.size, 2u);
}

TEST(Find, Wildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.*", "A.TXT", true},    {"*.*", "README", true},  {"*", "README", true},
               {"*", "A.TXT", false},     {"A*.T*", "ABC.TXT", true}, {"A*B.TXT", "AXB.TXT", true},
               {"A*B.TXT", "A.TXT", true}, {"????????.???", "ABCDEFGH.IJK", true},
               {"?.TXT", "AB.TXT", false}, {"*.", "README", true}, {"*.", "A.B", false}, {"*.txt", "a.TXT", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

TEST(Dates, HostTimeInLocalTime) {
  TempMachine pc;
  Handle h = 0;
  ASSERT_EQ(CreateFile("C:\\D.TXT", 0, h), 0);
  uint16_t date = (11 << 9) | (9 << 5) | 1, time = (13 << 11) | (45 << 5) | 15;  // 1991-09-01 13:45:30
  ASSERT_EQ(SetFileDateTime(h, date, time), 0);
  ASSERT_EQ(CloseFile(h), 0);
  struct stat st{};
  ASSERT_EQ(stat(pc.Host("C/D.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 683732730);  // TZ=UTC in the tests
  ASSERT_EQ(OpenFile("C:\\D.TXT", kOpenRead, h), 0);
  uint16_t d2 = 0, t2 = 0;
  ASSERT_EQ(GetFileDateTime(h, d2, t2), 0);
  EXPECT_EQ(d2, date);
  EXPECT_EQ(t2, time);
  EXPECT_EQ(SetFileDateTime(h, 0, 0), kInvalidFunction);
  CloseFile(h);
}

// A file DOS wrote or made carries the PC's clock, unless a date set after the last write wins.
TEST(Dates, WrittenFilesTakeThePcClock) {
  constexpr uint16_t kClockDate = (13 << 9) | (3 << 5) | 14, kClockTime = (9 << 11) | (27 << 5) | 27;
  constexpr uint16_t kSetDate = (11 << 9) | (9 << 5) | 1, kSetTime = (13 << 11) | (45 << 5) | 15;
  constexpr uint16_t kOldDate = (15 << 9) | (6 << 5) | 1, kOldTime = 12 << 11;  // 1995-06-01 12:00
  struct Case {
    const char* name;
    std::function<void(Handle)> steps;
    uint16_t date, time;
  };
  auto write = [](Handle h) {
    size_t done = 0;
    ASSERT_EQ(WriteFile(h, Bytes("text"), done), 0);
  };
  auto set = [&](Handle h) { ASSERT_EQ(SetFileDateTime(h, kSetDate, kSetTime), 0); };
  const Case cases[] = {
      {"write, close", write, kClockDate, kClockTime},
      {"create, close", [](Handle) {}, kClockDate, kClockTime},
      {"write, set date, close", [&](Handle h) { write(h); set(h); }, kSetDate, kSetTime},
      {"set date, write, close", [&](Handle h) { set(h); write(h); }, kClockDate, kClockTime},
      {"truncate, close", [](Handle h) { ASSERT_EQ(TruncateFile(h), 0); }, kClockDate, kClockTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    pc.Write("C", "F.TXT", "old");
    ASSERT_EQ(utime(pc.Host("C/F.TXT").c_str(), nullptr), 0);  // the host's now
    pc::machine::OverrideSetting("clock", "start", "1993-03-14 09:26:54");
    pc::bios::StartClock(false);
    Handle h = 0;
    if (std::string_view(c.name).starts_with("create")) {
      ASSERT_EQ(CreateFile("C:\\F.TXT", 0, h), 0);
    } else {
      ASSERT_EQ(OpenFile("C:\\F.TXT", kOpenReadWrite, h), 0);
    }
    // A minute passes on the PC while the file is open: the close dates it.
    pc::bios::WaitUntilTick(pc::bios::ElapsedTicks() + 60 * 1193180 / 65536 + 1);
    c.steps(h);
    ASSERT_EQ(CloseFile(h), 0);
    ASSERT_EQ(OpenFile("C:\\F.TXT", kOpenRead, h), 0);
    uint16_t date = 0, time = 0;
    ASSERT_EQ(GetFileDateTime(h, date, time), 0);
    CloseFile(h);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.name[0] == 'c' ? kClockTime - (1 << 5) : c.time);  // created before the wait
  }
  // The command processor's COPY keeps the source's date; a joined copy is new and takes the clock.
  TempMachine pc;
  pc.Write("C", "A.TXT", "a");
  struct stat st{};
  ASSERT_EQ(stat(pc.Host("C/A.TXT").c_str(), &st), 0);
  struct utimbuf old = {802008000, 802008000};  // 1995-06-01 12:00 UTC
  ASSERT_EQ(utime(pc.Host("C/A.TXT").c_str(), &old), 0);
  pc::machine::OverrideSetting("clock", "start", "1993-03-14 09:27:54");
  pc::bios::StartClock(false);
  EXPECT_EQ(pc::dos::shell::RunCommandLine("COPY C:\\A.TXT C:\\B.TXT"), 0);
  EXPECT_EQ(pc::dos::shell::RunCommandLine("COPY C:\\*.TXT C:\\J.DAT"), 0);
  const std::pair<const char*, std::pair<uint16_t, uint16_t>> copies[] = {
      {"C:\\B.TXT", {kOldDate, kOldTime}}, {"C:\\J.DAT", {kClockDate, kClockTime}}};
  for (const auto& [name, want] : copies) {
    Handle h = 0;
    ASSERT_EQ(OpenFile(name, kOpenRead, h), 0) << name;
    uint16_t date = 0, time = 0;
    ASSERT_EQ(GetFileDateTime(h, date, time), 0);
    CloseFile(h);
    EXPECT_EQ(date, want.first) << name;
    EXPECT_EQ(time, want.second) << name;
  }
}

// MD dates the new directory by the PC's clock too.
TEST(Dates, MadeDirectoryTakesThePcClock) {
  TempMachine pc;
  pc::machine::OverrideSetting("clock", "start", "1993-03-14 09:27:54");
  pc::bios::StartClock(false);
  ASSERT_EQ(MakeDirectory("C:\\NEW"), 0);
  struct stat st{};
  ASSERT_EQ(stat(pc.Host("C/NEW").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 732101274);  // TZ=UTC in the tests
}

}  // namespace

namespace {

TEST(Attributes, ChangesByAnotherProgramAreSeenAfterReread) {
  TempMachine pc;
  ASSERT_EQ(WriteAll("C:\\A.TXT", "a"), 0);
  Handle h = 0;
  ASSERT_EQ(OpenFile("C:\\A.TXT", kOpenRead, h), 0);
  uint8_t a = 0;
  ASSERT_EQ(GetAttributes("C:\\A.TXT", a), 0);
  FlushDrives();  // as before a child runs
  // What a child leaves in the sidecar.
  pc.Write("C", ".brim-attributes", "01 A.TXT\n");
  RereadDrives();
  ASSERT_EQ(GetAttributes("C:\\A.TXT", a), 0);
  EXPECT_EQ(a, kAttrReadOnly);
  std::array<uint8_t, 4> buf{};
  size_t done = 0;
  EXPECT_EQ(ReadFile(h, buf, done), 0);  // the open file stayed open
  EXPECT_EQ(done, 1u);
  CloseFile(h);
}

// C:\A.TXT holding `text`, open twice for reading and writing.
uint16_t TwoHandlesOn(std::string_view text, Handle& h, Handle& other) {
  if (uint16_t e = WriteAll("C:\\A.TXT", text)) return e;
  if (uint16_t e = OpenFile("C:\\A.TXT", kOpenReadWrite, h)) return e;
  return OpenFile("C:\\A.TXT", kOpenReadWrite, other);
}

// A handle keeps its file's size and position to itself between calls: every change made
// through another handle, by a create over the file, or by another program (then reread) must be
// seen by the next call on the first handle.
TEST(Handles, SizesKeptByAHandleFollowEveryChange) {
  const struct {
    const char* name;
    std::function<void(TempMachine&, Handle other)> change;
    uint32_t end;  // the file's end as the first handle then finds it
  } cases[] = {
      {"write through another handle", [](TempMachine&, Handle other) {
         size_t done = 0;
         uint32_t pos = 0;
         SeekFile(other, 0, kSeekEnd, pos);
         WriteFile(other, Bytes("+more"), done);
       }, 10},
      {"truncate through another handle", [](TempMachine&, Handle other) {
         uint32_t pos = 0;
         SeekFile(other, 2, kSeekStart, pos);
         TruncateFile(other);
       }, 2},
      {"create over the file", [](TempMachine&, Handle) {
         Handle h = 0;
         CreateFile("C:\\A.TXT", 0, h);
         CloseFile(h);
       }, 0},
      {"another program, then reread", [](TempMachine& pc, Handle) {
         pc.Write("C", "A.TXT", "longer text");
         RereadDrives();
       }, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    Handle h = 0, other = 0;
    ASSERT_EQ(TwoHandlesOn("first", h, other), 0);
    uint32_t pos = 0;
    ASSERT_EQ(SeekFile(h, 0, kSeekEnd, pos), 0);  // the first handle learns the size
    ASSERT_EQ(pos, 5u);
    size_t done = 0;
    ASSERT_EQ(WriteFile(h, Bytes(""), done), 0);
    c.change(pc, other);
    ASSERT_EQ(SeekFile(h, 0, kSeekEnd, pos), 0);
    EXPECT_EQ(pos, c.end);
    ASSERT_EQ(WriteFile(h, Bytes("!"), done), 0);  // written at the end it found
    FlushDrives();  // as before a child runs: the host sees the bytes held back
    EXPECT_EQ(pc.Read("C", "A.TXT").size(), c.end + 1u);
    CloseFile(h);
    CloseFile(other);
  }
}

// The date set on a handle is put back when it closes if the file changed after it was set,
// also through another handle; bytes held back when it was set do not date the file again.
TEST(Dates, SetDateSurvivesWritesThroughAnyHandle) {
  const uint16_t date = (12 << 9) | (3 << 5) | 4, time = (10 << 11) | (15 << 5) | 18;
  const struct {
    const char* name;
    std::function<void(Handle h, Handle other)> writeAndDate;
  } cases[] = {
      {"written through another handle after the date", [&](Handle h, Handle other) {
         ASSERT_EQ(SetFileDateTime(h, date, time), 0);
         size_t done = 0;
         ASSERT_EQ(WriteFile(other, Bytes("b"), done), 0);
       }},
      {"written before the date, held back", [&](Handle h, Handle) {
         size_t done = 0;
         ASSERT_EQ(WriteFile(h, Bytes("b"), done), 0);
         ASSERT_EQ(SetFileDateTime(h, date, time), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempMachine pc;
    Handle h = 0, other = 0;
    ASSERT_EQ(TwoHandlesOn("a", h, other), 0);
    c.writeAndDate(h, other);
    CloseFile(other);
    CloseFile(h);
    EXPECT_EQ(pc.Read("C", "A.TXT"), "b");
    ASSERT_EQ(OpenFile("C:\\A.TXT", kOpenRead, h), 0);
    uint16_t gotDate = 0, gotTime = 0;
    ASSERT_EQ(GetFileDateTime(h, gotDate, gotTime), 0);
    EXPECT_EQ(gotDate, date);
    EXPECT_EQ(gotTime, time);
    CloseFile(h);
  }
}

}  // namespace

// Faults from the machine reach the program's critical-error handler, and its answer is applied.
#include <gtest/gtest.h>

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/program.h"
#include "tests/support/dos_bytes.h"
#include "tests/support/temp_machine.h"

using namespace pc::dos;

namespace {

// A handler that gives the listed answers in turn (the last one from then on) and keeps what it saw.
struct ScriptedHandler {
  explicit ScriptedHandler(std::vector<CriticalAnswer> a) : answers(std::move(a)) {}
  std::vector<CriticalAnswer> answers;
  std::vector<CriticalError> seen;
  // The returned function keeps a pointer to this object, so the object must stay in place for as
  // long as the handler can be called. In return a test can change answers or clear seen while the
  // handler is installed.
  CriticalErrorHandler Install() {
    return [this](const CriticalError& e) {
      seen.push_back(e);
      // The call is recorded first, so seen holds at least one entry here. With answers {retry,
      // fail}, call 1 takes index 0, call 2 index 1, and call 3 min(3, 2) - 1 = 1 again. The list
      // of answers must not be empty.
      return answers[std::min(seen.size(), answers.size()) - 1];
    };
  }
};

TEST(Faults, NotReadyRetriedUntilReady) {
  TempMachine pc;
  pc.Write("C", "A.TXT", "a");
  pc.Configure([](pc::machine::MachineConfig& m) {
    m.drives[2]->faults.notReady = true;
    // The drive refuses three tries and then works, so the handler is called three times and the
    // open succeeds in the end.
    m.drives[2]->faults.readyAfter = 3;
  });
  ScriptedHandler h({CriticalAnswer::kRetry});
  SetCriticalErrorHandler(h.Install());
  Handle f = 0;
  ASSERT_EQ(OpenFile("C:\\A.TXT", kOpenRead, f), 0);
  ASSERT_EQ(h.seen.size(), 3u);
  EXPECT_EQ(h.seen[0].errorCode, kCritNotReady);
  EXPECT_EQ(h.seen[0].drive, 2);
  EXPECT_EQ(h.seen[0].extendedError, kNotReady);
  // Bit 0 is set for a write, and bits 3 to 5 tell which answers are allowed; the mask drops the
  // other bits.
  EXPECT_EQ(h.seen[0].ah & 0x39, 0x38);  // a read; fail, retry and ignore allowed
  // Faults that a retry got over are logged as well.
  EXPECT_EQ(CriticalEvents().size(), 3u);
  CloseFile(f);
}

// No handler is installed here, so DOS answers for the program and the call returns the drive's
// own error instead of "no more files".
TEST(Faults, DefaultAnswerIsFail) {
  TempMachine pc;
  pc.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.notReady = true; });
  FindData d;
  EXPECT_EQ(FindFirst("C:\\*.*", 0, d), kNotReady);
  ASSERT_EQ(CriticalEvents().size(), 1u);
  EXPECT_EQ(CriticalEvents()[0].answer, CriticalAnswer::kFail);
  ExtendedError e = GetExtendedError();
  EXPECT_EQ(e.code, kNotReady);
  EXPECT_EQ(e.errorClass, 9);
  EXPECT_EQ(e.action, 4);
  EXPECT_EQ(e.locus, 2);
  DiskFreeSpace s;
  EXPECT_EQ(GetDiskFreeSpace(3, s), kNotReady);
}

TEST(Faults, WriteProtectedDisk) {
  TempMachine pc;
  pc.Write("C", "A.TXT", "a");
  pc.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->disks[0].writeProtected = true; });
  // The retry meets the same protected disk, so the handler is asked a second time and then fails
  // the call.
  ScriptedHandler h({CriticalAnswer::kRetry, CriticalAnswer::kFail});
  SetCriticalErrorHandler(h.Install());
  Handle f = 0;
  EXPECT_EQ(CreateFile("C:\\NEW.TXT", 0, f), kWriteProtected);
  ASSERT_EQ(h.seen.size(), 2u);
  EXPECT_EQ(h.seen[0].errorCode, kCritWriteProtect);
  EXPECT_EQ(h.seen[0].ah & 1, 1);  // a write
  EXPECT_FALSE(pc.Exists("C", "NEW.TXT"));
  // Clearing seen also starts the script over, since its length picks the next answer.
  h.seen.clear();
  h.answers = {CriticalAnswer::kFail};
  // The plus sign turns each lambda into a plain function pointer, giving the list one element
  // type. Each operation fails at its first question, hence four calls in all.
  for (auto op : {+[] { return DeleteFile("C:\\A.TXT"); }, +[] { return MakeDirectory("C:\\D"); },
                  +[] { return SetAttributes("C:\\A.TXT", 1); },
                  +[] { return RenameFile("C:\\A.TXT", "C:\\B.TXT"); }}) {
    EXPECT_EQ(op(), kWriteProtected);
  }
  EXPECT_EQ(h.seen.size(), 4u);
  ASSERT_EQ(OpenFile("C:\\A.TXT", kOpenRead, f), 0);  // reading is fine
  CloseFile(f);
}

TEST(Faults, WriteProtectedDiskAndMissingNames) {
  // DOS finds no entry to change before it would write: not found, and no critical error.
  TempMachine pc;
  pc.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->disks[0].writeProtected = true; });
  ScriptedHandler h({CriticalAnswer::kFail});
  SetCriticalErrorHandler(h.Install());
  const struct {
    const char* name;
    uint16_t (*op)();
    uint16_t error;
  } cases[] = {
      {"attributes", [] { return SetAttributes("C:\\NONE.TXT", 0); }, kFileNotFound},
      {"delete", [] { return DeleteFile("C:\\NONE.TXT"); }, kFileNotFound},
      {"rename", [] { return RenameFile("C:\\NONE.TXT", "C:\\B.TXT"); }, kFileNotFound},
      {"remove directory", [] { return RemoveDirectory("C:\\NONE"); }, kPathNotFound},
      {"create in a missing directory", [] {
         Handle f = 0;
         return CreateFile("C:\\NONE\\A.TXT", 0, f);
       }, kPathNotFound},
      {"a device", [] {
         Handle f = 0;
         // NUL is a device even with a path in front of it, so creating it writes nothing to the
         // protected disk.
         uint16_t e = CreateFile("C:\\NUL", 0, f);
         if (e == 0) CloseFile(f);
         return e;
       }, kOk},
  };
  for (const auto& c : cases) EXPECT_EQ(c.op(), c.error) << c.name;
  // One handler serves all the cases, so a critical error in any of them would show here.
  EXPECT_TRUE(h.seen.empty());
}

TEST(Faults, FailingReadAndWriteOnNamedFiles) {
  TempMachine pc;
  pc.Write("C", "GOOD.TXT", "good");
  pc.Write("C", "BAD.TXT", "bad");
  pc.Configure([](pc::machine::MachineConfig& m) {
    // The names match without regard to case, and the drive letter may be left out: this one has
    // none, and the next is in lower case.
    m.drives[2]->faults.failRead = {"\\BAD.TXT"};
    m.drives[2]->faults.failWrite = {"c:\\config.tmp"};
    m.drives[2]->faults.failCode = kCritCrc;
  });
  ScriptedHandler h({CriticalAnswer::kFail});
  SetCriticalErrorHandler(h.Install());
  std::array<uint8_t, 16> buf{};
  size_t done = 0;
  Handle f = 0;
  ASSERT_EQ(OpenFile("C:\\GOOD.TXT", kOpenRead, f), 0);
  EXPECT_EQ(ReadFile(f, buf, done), 0);
  CloseFile(f);
  // The fault is tied to reading, so the open still succeeds.
  ASSERT_EQ(OpenFile("C:\\BAD.TXT", kOpenRead, f), 0);
  EXPECT_EQ(ReadFile(f, buf, done), kCrcError);
  EXPECT_EQ(done, 0u);
  ASSERT_EQ(h.seen.size(), 1u);
  EXPECT_EQ(h.seen[0].errorCode, kCritCrc);
  // Ignore: the read returns as if done, with no data.
  h.answers = {CriticalAnswer::kIgnore};
  EXPECT_EQ(ReadFile(f, buf, done), 0);
  EXPECT_EQ(done, 0u);
  CloseFile(f);
  h.answers = {CriticalAnswer::kFail};
  // Creating the file works because only the write is set to fail; the host file is therefore
  // there but empty at the end.
  ASSERT_EQ(CreateFile("C:\\CONFIG.TMP", 0, f), 0);
  EXPECT_EQ(WriteFile(f, Bytes("DEVICE=X\r\n"), done), kCrcError);
  EXPECT_EQ(done, 0u);
  CloseFile(f);
  EXPECT_EQ(pc.Read("C", "CONFIG.TMP"), "");
}

TEST(Faults, DiskFullAfterBytes) {
  TempMachine pc;
  // The limit counts bytes over several writes: the first takes 4 of the 6, so the second has room
  // for only 2 of its 4 and comes back short without an error.
  pc.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.fullAfter = 6; });
  Handle f = 0;
  size_t done = 0;
  ASSERT_EQ(CreateFile("C:\\A.TXT", 0, f), 0);
  ASSERT_EQ(WriteFile(f, Bytes("1234"), done), 0);
  EXPECT_EQ(done, 4u);
  ASSERT_EQ(WriteFile(f, Bytes("5678"), done), 0);
  EXPECT_EQ(done, 2u);
  CloseFile(f);
  EXPECT_EQ(pc.Read("C", "A.TXT"), "123456");
  EXPECT_TRUE(CriticalEvents().empty());  // a full disk is no critical error
}

// DOS before 3.10 does not know the answer fail and ends the program, as abort does in any
// version. Ignore lets the program go on even there. The program's end arrives as a ProgramEnd
// exception out of the failing call.
TEST(Faults, NoFailBeforeDos310) {
  struct Case {
    uint8_t major, minor;
    CriticalAnswer answer;
    bool ends;
  } cases[] = {{3, 0, CriticalAnswer::kFail, true},   {3, 10, CriticalAnswer::kFail, false},
               {2, 11, CriticalAnswer::kFail, true},  {5, 0, CriticalAnswer::kAbort, true},
               {3, 0, CriticalAnswer::kIgnore, false}};
  for (const auto& c : cases) {
    TempMachine pc;
    pc.Write("C", "A.TXT", "a");
    pc.Configure([&](pc::machine::MachineConfig& m) {
      m.dos.major = c.major;
      m.dos.minor = c.minor;
      m.drives[2]->faults.failRead = {"A.TXT"};
    });
    ScriptedHandler h({c.answer});
    SetCriticalErrorHandler(h.Install());
    Handle f = 0;
    // Only reading is set to fail, so the question comes at the ReadFile below, inside the try
    // block.
    ASSERT_EQ(OpenFile("C:\\A.TXT", kOpenRead, f), 0);
    std::array<uint8_t, 4> buf{};
    size_t done = 0;
    bool ended = false;
    try {
      ReadFile(f, buf, done);
    } catch (const pc::ProgramEnd&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.ends) << int(c.major) << "." << int(c.minor);
    ASSERT_EQ(h.seen.size(), 1u);
    // The bits for allowed answers came with 3.10: versions 2.11 and 3.0 must have them all clear,
    // while 3.10 and 5.0 must have some set.
    EXPECT_EQ((h.seen[0].ah & 0x38) != 0, c.major > 3 || (c.major == 3 && c.minor >= 10));
  }
}

// Without readyAfter the drive never recovers, and a handler that always retries would loop
// forever. After kRetryLimit questions the call gives up and returns the error as if the answer
// had been fail.
TEST(Faults, EndlessRetryIsCut) {
  TempMachine pc;
  pc.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.notReady = true; });
  ScriptedHandler h({CriticalAnswer::kRetry});
  SetCriticalErrorHandler(h.Install());
  std::string label;
  EXPECT_EQ(GetVolumeLabel(3, label), kNotReady);
  EXPECT_EQ(h.seen.size(), static_cast<size_t>(kRetryLimit));
}

}  // namespace

/*
 * Checks, with two tables and no real process, how a child's end on the host becomes a DOS return
 * code and how a failed start becomes a DOS error.
 */
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/host_process.h"

namespace {

// Wait statuses as the kernel encodes them.
int Exited(int code) { return (code & 0xFF) << 8; }
// The signal sits in the low seven bits and an exit code in the byte above: Exited(5) is 0x0500,
// Killed(SIGINT) is 0x0002.
int Killed(int signal) { return signal & 0x7F; }

TEST(ExitStatus, WaitStatusesBecomeDosReturnCodes) {
  struct Case {
    int status;
    // The termination type the child itself reported, or -1 for none. It goes into the high byte
    // above the exit code, so status 0x0500 with type 1 gives 0x0105.
    int reportedType;
    uint16_t returnCode;
  } cases[] = {
      {Exited(0), -1, 0x0000},
      {Exited(3), -1, 0x0003},
      {Exited(255), -1, 0x00FF},
      {Exited(5), 1, 0x0105},   // the child said it was ended by Ctrl-C
      {Exited(0), 2, 0x0200},   // a critical-error abort
      {Exited(7), 3, 0x0307},   // stayed resident
      {Killed(SIGINT), -1, 0x0100},
      {Killed(SIGTERM), -1, 0x0200},
      {Killed(SIGSEGV), 3, 0x0200},  // a signal wins over what the child said before
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::dos::ReturnCodeForWaitStatus(c.status, c.reportedType), c.returnCode)
        << "status " << c.status << " type " << c.reportedType;
  }
}

TEST(ExitStatus, StartFailuresBecomeDosErrors) {
  struct Case {
    int hostErrno;
    uint16_t dosError;
  } cases[] = {
      {ENOENT, pc::dos::kFileNotFound},   {ENOTDIR, pc::dos::kFileNotFound},
      {EACCES, pc::dos::kAccessDenied},   {EPERM, pc::dos::kAccessDenied},
      {ETXTBSY, pc::dos::kAccessDenied},  {ENOMEM, pc::dos::kNotEnoughMemory},
      {E2BIG, pc::dos::kBadEnvironment},  {ENOEXEC, pc::dos::kBadFormat},
      {EIO, pc::dos::kGeneralFailure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::dos::DosErrorForStartFailure(c.hostErrno), c.dosError) << c.hostErrno;
  }
}

}  // namespace

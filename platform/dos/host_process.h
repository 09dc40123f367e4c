// Child programs as host processes: started with posix_spawn (never through a shell, never found
// along the host PATH), their console output relayed to the parent, their keyboard served by the
// parent over a channel, and their end mapped to a DOS termination type and exit code.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// DOS termination types (AH of 4Dh).
enum TerminationType : uint8_t {
  kEndedNormally = 0,
  kEndedByCtrlC = 1,
  kEndedByCriticalError = 2,
  kStayedResident = 3,
};

// The child's end of the channel is this descriptor; the child uses it when its environment
// names it in this variable (a program started from a host command line has no parent).
inline constexpr const char* kChannelVariable = "BRIM_EXEC_CHANNEL";
inline constexpr int kChildChannelFd = 3;

struct HostChild {
  std::string executable;                // host path, used as it is
  std::vector<std::string> arguments;    // argv, argv[0] included
  std::vector<std::string> environment;  // the complete host environment, NAME=value
};

struct ChildHooks {
  std::function<void(std::string_view)> output;  // the child's standard output and error
  // The child waits for a key (wait) or asks whether one is there; returns the keystroke words
  // to hand over (empty: none; for a wait, the child then ends as a run whose keys ran out).
  std::function<std::vector<uint16_t>(bool wait)> keys;
};

// A started child; one that is still running when this is destroyed is killed and reaped.
class RunningChild {
 public:
  RunningChild() = default;
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;
  ~RunningChild();

  int pid = -1;
  int output = -1;   // the child's standard output and error
  int channel = -1;  // keys and the termination type
};

// Starts the child. Returns 0, or the DOS error that kept it from starting (no child then).
uint16_t StartHostChild(const HostChild& child, RunningChild& running);
// Relays until the child ends and gives its DOS return code (type << 8 | exit code).
uint16_t FinishHostChild(RunningChild& running, const ChildHooks& hooks);
// Both: 0 and the return code, or the start error.
uint16_t RunHostChild(const HostChild& child, const ChildHooks& hooks, uint16_t& returnCode);

// What a failed start means to DOS, and how a host wait status reads as a DOS return code; a
// type the child reported itself takes the place of normal termination.
uint16_t DosErrorForStartFailure(int hostErrno);
uint16_t ReturnCodeForWaitStatus(int waitStatus, int reportedType);

// The child's side of the channel (no-ops without a parent).
bool HasParentChannel();
std::vector<uint16_t> AskParentForKeys(bool wait);
void ReportTerminationType(TerminationType type);

}  // namespace pc::dos

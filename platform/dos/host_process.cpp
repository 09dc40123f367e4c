/*
 * Runs a child program as a host process and relays its output and keyboard. StartHostChild makes
 * a pipe for output and a socket pair for the key channel, spawns the child and leaves the
 * parent's ends in a RunningChild. FinishHostChild serves both until they close, reaps the child
 * and turns its wait status into a DOS return code. In the child, the functions at the end speak
 * the other side of the channel, whose descriptor number comes from the environment.
 */
#include "platform/dos/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"

namespace pc::dos {
namespace {

// Channel messages, one byte each, child to parent: a key wait, a key poll, a termination type
// (followed by its byte). Parent to child: a count byte and that many little-endian key words.
constexpr char kMsgWait = 'W';
constexpr char kMsgPoll = 'P';
constexpr char kMsgType = 'T';

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Moves a descriptor above the ones the child gets by number, close-on-exec.
int Lift(int fd) {
  if (fd < 0) return fd;
  // The spawn actions replace descriptors 0 to 3 in the child, so a source sitting there could be
  // lost before it was copied. From 10 up none collides, and as source and target then differ,
  // each dup2 makes a real copy, one without close-on-exec.
  int lifted = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  return lifted;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    // End of file before all bytes have come counts as failure, which is how FinishHostChild
    // learns that the child closed its end.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SendKeys(int fd, const std::vector<uint16_t>& keys) {
  size_t count = keys.size() > 255 ? 255 : keys.size();
  std::string message(1, static_cast<char>(count));
  for (size_t i = 0; i < count; ++i) {
    // Low byte first: the word 1E61h goes out as 61h, 1Eh, and AskParentForKeys puts it together
    // again.
    message += static_cast<char>(keys[i] & 0xFF);
    message += static_cast<char>(keys[i] >> 8);
  }
  WriteAll(fd, message.data(), message.size());
}

// Kills and reaps the child when the parent's run ends while it still runs (the exception that
// ends a program may pass through the relay loop).
struct ChildReaper {
  pid_t pid = -1;
  ~ChildReaper() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
};

struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  // The array only points into the given strings, so they must outlive it and stay unchanged until
  // the spawn is done.
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

uint16_t DosErrorForStartFailure(int hostErrno) {
  switch (hostErrno) {
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return kAccessDenied;
    case ENOMEM:
      return kNotEnoughMemory;
    case E2BIG:
      return kBadEnvironment;
    case ENOEXEC:
      return kBadFormat;
    default:
      return kGeneralFailure;
  }
}

uint16_t ReturnCodeForWaitStatus(int waitStatus, int reportedType) {
  if (WIFEXITED(waitStatus)) {
    uint16_t code = static_cast<uint16_t>(WEXITSTATUS(waitStatus) & 0xFF);
    // A type the child reported goes into the high byte: type 3 with exit code 5 gives 0305h. With
    // nothing reported (-1) the type is 0.
    uint16_t type = reportedType > 0 ? static_cast<uint16_t>(reportedType & 0xFF) : 0;
    return static_cast<uint16_t>(type << 8 | code);
  }
  // A child killed by a signal has no exit code, and a type it reported is not used: SIGINT gives
  // 0100h, another signal 0200h.
  if (WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGINT) return kEndedByCtrlC << 8;
  return kEndedByCriticalError << 8;
}

RunningChild::~RunningChild() {
  if (output >= 0) ::close(output);
  if (channel >= 0) ::close(channel);
  // Kills and waits when it goes out of scope at the closing brace; the pid of -1 that
  // FinishHostChild leaves makes it do nothing.
  ChildReaper reaper;
  reaper.pid = pid;
}

uint16_t StartHostChild(const HostChild& child, RunningChild& running) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return DosErrorForStartFailure(errno);
  Fd outRead(Lift(pipeFds[0])), outWrite(Lift(pipeFds[1]));
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    return DosErrorForStartFailure(errno);
  }
  Fd channel(Lift(pair[0])), childChannel(Lift(pair[1]));
  // Lift closes the old descriptor even when the copy fails, so errno may no longer hold the
  // cause; one fixed error is given.
  if (outRead.get() < 0 || outWrite.get() < 0 || channel.get() < 0 || childChannel.get() < 0) {
    return kTooManyOpenFiles;
  }

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, outWrite.get(), 1);
  posix_spawn_file_actions_adddup2(&setup.actions, outWrite.get(), 2);
  posix_spawn_file_actions_adddup2(&setup.actions, childChannel.get(), kChildChannelFd);
  // A parent that ignores Ctrl-C must not pass that on: the child ends on it, as under DOS.
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setsigmask(&setup.attributes, &empty);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv = CStrings(child.arguments);
  std::vector<char*> envp = CStrings(child.environment);
  pid_t pid = -1;
  int err = ::posix_spawn(&pid, child.executable.c_str(), &setup.actions, &setup.attributes,
                          argv.data(), envp.data());
  if (err != 0) return DosErrorForStartFailure(err);
  // On return the parent's copies of the child's ends close with their Fd objects. Were one kept
  // open, its pipe or channel would not show end of file and FinishHostChild would wait forever.
  running.pid = pid;
  running.output = outRead.Release();
  running.channel = channel.Release();
  return kOk;
}

uint16_t FinishHostChild(RunningChild& running, const ChildHooks& hooks) {
  int reportedType = -1;
  std::string buffer(4096, '\0');
  Fd output(running.output), channel(running.channel);
  // The Fd objects own the descriptors now, so ~RunningChild must not close them again. The pid
  // stays, so that if a hook throws, that destructor still kills and reaps the child.
  running.output = running.channel = -1;
  while (output.get() >= 0 || channel.get() >= 0) {
    // poll skips a negative descriptor and sets its revents to 0, so a side already closed drops
    // out while the other is still served.
    pollfd fds[2] = {{output.get(), POLLIN, 0}, {channel.get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A hang-up counts as well as data: once the pipe is drained, the read returns 0 and this side
    // is closed.
    if (fds[0].revents != 0) {
      ssize_t n = ::read(output.get(), buffer.data(), buffer.size());
      if (n > 0) {
        if (hooks.output) hooks.output(std::string_view(buffer.data(), static_cast<size_t>(n)));
      } else if (n == 0 || errno != EINTR) {
        output.Close();
      }
    }
    if (fds[1].revents != 0) {
      char op = 0;
      if (!ReadAll(channel.get(), &op, 1)) {
        channel.Close();
        continue;
      }
      if (op == kMsgType) {
        unsigned char type = 0;
        if (ReadAll(channel.get(), &type, 1)) reportedType = type;
      } else if (op == kMsgWait || op == kMsgPoll) {
        std::vector<uint16_t> keys;
        if (hooks.keys) keys = hooks.keys(op == kMsgWait);
        SendKeys(channel.get(), keys);
      } else {
        channel.Close();  // not our protocol: stop listening
      }
    }
  }
  int status = 0;
  while (::waitpid(running.pid, &status, 0) < 0) {
    if (errno != EINTR) {
      status = 0;
      break;
    }
  }
  // The child is reaped and the host may give its pid to another process, so ~RunningChild must
  // not signal it.
  running.pid = -1;
  return ReturnCodeForWaitStatus(status, reportedType);
}

uint16_t RunHostChild(const HostChild& child, const ChildHooks& hooks, uint16_t& returnCode) {
  returnCode = 0;
  RunningChild running;
  uint16_t error = StartHostChild(child, running);
  if (error != kOk) return error;
  returnCode = FinishHostChild(running, hooks);
  return kOk;
}

namespace {
int ParentChannel() {
  static int fd = [] {
    const char* value = std::getenv(kChannelVariable);
    if (value == nullptr || *value == '\0') return -1;
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    if (*end != '\0' || n < 0 || n > 1024) return -1;
    // Fails when the number names no open descriptor, so a stale variable counts as no parent.
    int flags = ::fcntl(static_cast<int>(n), F_GETFD);
    if (flags < 0) return -1;
    // Our own children get a channel of their own, never this one.
    ::fcntl(static_cast<int>(n), F_SETFD, flags | FD_CLOEXEC);
    return static_cast<int>(n);
  }();
  return fd;
}
}  // namespace

bool HasParentChannel() { return ParentChannel() >= 0; }

std::vector<uint16_t> AskParentForKeys(bool wait) {
  std::vector<uint16_t> keys;
  int fd = ParentChannel();
  if (fd < 0) return keys;
  char op = wait ? kMsgWait : kMsgPoll;
  unsigned char count = 0;
  // A broken channel gives an empty list, the same answer as no keys.
  if (!WriteAll(fd, &op, 1) || !ReadAll(fd, &count, 1)) return keys;
  for (unsigned i = 0; i < count; ++i) {
    unsigned char word[2];
    if (!ReadAll(fd, word, 2)) break;
    keys.push_back(static_cast<uint16_t>(word[0] | word[1] << 8));
  }
  return keys;
}

void ReportTerminationType(TerminationType type) {
  int fd = ParentChannel();
  if (fd < 0) return;
  char message[2] = {kMsgType, static_cast<char>(type)};
  WriteAll(fd, message, 2);
}

}  // namespace pc::dos

// The two files of a bootmend run held in memory, with a write that can be made to fail, and a
// way to see how a program ended.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/dos/console.h"
#include "platform/program.h"
#include "tools/bootmend/boot_output.h"

namespace bootmend::test {

class MemoryWriter : public BootWriter {
 public:
  MemoryWriter() : BootWriter("C:\\TEST.CHG") {}
  std::string newFile;
  std::string changeList;
  int writes = 0;
  int failAt = -1;  // the number of the write (from 0) that fails

 protected:
  bool WriteText(Target target, std::string_view text) override {
    if (writes++ == failAt) return false;
    (target == Target::kNewFile ? newFile : changeList) += text;
    return true;
  }
};

struct Ending {
  int exitCode = 0;
  std::string console;
};

// Runs body as a program's DOS main: its exit code, or the code it ended the program with, and
// what it printed.
inline Ending RunCapturing(const std::function<int()>& body) {
  Ending ending;
  pc::dos::SetConsoleSink([&](std::string_view bytes) { ending.console += bytes; });
  try {
    ending.exitCode = body();
  } catch (const pc::ProgramEnd& end) {
    ending.exitCode = end.exitCode;
  }
  pc::dos::SetConsoleSink({});
  return ending;
}

// Runs body; the ending when it ended the program, nothing when it returned.
inline std::optional<Ending> RunToEnd(const std::function<void()>& body) {
  bool ended = true;
  Ending ending = RunCapturing([&] {
    body();
    ended = false;
    return 0;
  });
  if (!ended) return std::nullopt;
  return ending;
}

}  // namespace bootmend::test

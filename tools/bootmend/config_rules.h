// The CONFIG.SYS rules: FILES is set to 50, BUFFERS raised to its least value, a DEVICE line
// that loads SMARTDRV dropped (HIMEM.SYS kept), every other line copied as read.
#pragma once
#include <string_view>

#include "tools/bootmend/boot_output.h"
#include "tools/bootmend/options.h"

namespace bootmend {

// Every CONFIG.SYS-mode failure ends with 2, except the change-list entries.
constexpr int kConfigFailure = 2;

struct ConfigFlags {
  bool bFiles = false;  // a FILES line was seen
  bool bBuffers = false;  // a BUFFERS line was seen
  bool bReboot = false;  // a line was added or CONFIG.SYS created
};

// The least BUFFERS value the suite accepts.
int LeastBuffers(const Options& options);

// One line of the old CONFIG.SYS, as read (with its line end when it had one).
void ConfigLine(const Options& options, ConfigFlags& flags, std::string_view textSave,
                BootWriter& writer);
// After the last line: FILES and BUFFERS lines that were not seen.
void AddMissingConfigLines(const Options& options, ConfigFlags& flags, BootWriter& writer);
// The body of a fresh CONFIG.SYS.
void WriteFreshConfig(const Options& options, BootWriter& writer);

}  // namespace bootmend

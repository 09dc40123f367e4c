// The master environment: the block of the primary command processor (the one whose PSP the
// INT 2Eh vector names), as the machine's [environment] section gives it, in the size the
// command processor reserved for it.
//
// Machine-file key: [dos] master_environment_size = N bytes (default 256; raised to what the
// strings need, rounded up to paragraphs, as the command processor does).
#pragma once
#include <cstdint>
#include <string>

namespace pc::dos {

struct EnvironmentArea {
  std::string bytes;  // NAME=value strings each ended by a NUL, then a NUL; zero-filled to size
  uint16_t size = 0;  // bytes: 16 x the paragraphs of its memory control block
};
EnvironmentArea MasterEnvironment();

}  // namespace pc::dos

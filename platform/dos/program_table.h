// The machine's [programs] table: which host command runs a DOS program file. Keys are a full
// DOS path ("C:\TOOLS\STUB.EXE") or a file name ("STUB.EXE"); full paths are tried first. The
// set's own programs are in the table by default, found beside the running host binary.
//
// A host command with a '/' is a host path (relative ones from the machine file's folder); a bare
// name is a program beside the running host binary. The host PATH is never searched.
//
// What a program declares it needs in memory, in paragraphs, comes from [program_memory] under the
// same key: "STUB.EXE" = 1200.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::dos {

// Host binary of the set's command processor.
inline constexpr const char* kCommandProcessorBinary = "brimcmd";

struct ProgramEntry {
  std::string hostPath;
  uint32_t memoryParagraphs = 0;  // 0: no declared need
};

// fullDosPath: the program file's full upper-case DOS path ("C:\DIR\NAME.EXT").
bool FindProgramEntry(std::string_view fullDosPath, ProgramEntry& entry);

// Folder of the running host binary, ending in '/'.
std::string HostBinaryFolder();

}  // namespace pc::dos

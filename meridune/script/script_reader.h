// The script reader: the container's trailer, the language module, the script source (embedded,
// named or the only *.inf beside the container) and the line reader that turns the script's bytes
// into one statement node per logical line.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "meridune/script/statement_list.h"

namespace meridune {

inline constexpr std::size_t MaxScriptLine = 511;
inline constexpr std::uint32_t ScriptChunkSize = 4095;

// Where the container's parts are, as the trailer and the checks of its tags found them.
struct ScriptSourcesRecord {
  std::string ContainerDirectory;  // fixed for the run; ends in '\' unless empty
  bool LibraryInContainer = false;
  std::uint32_t LibraryHeaderOffset = 0;
  std::uint32_t LibraryDataOffset = 0;
  std::uint32_t LibraryDirectoryOffset = 0;
  std::vector<std::string> OutOfMemoryText;  // message 78, held for the exit handler's report
};

extern ScriptSourcesRecord ScriptSources;

// The line reader's state. It is one state machine over the byte stream, so where the chunks
// split never changes the lines it produces.
struct LineReaderRecord {
  // After "->": blanks, then CR LF pairs, then blanks again.
  enum class Scan : std::uint8_t { kText, kSkipNext, kJoinBlanks, kJoinCr, kJoinPairs, kJoinBlanksAgain };
  std::string LineBuffer;
  std::uint32_t ReadPosition = 0;
  std::uint32_t LineCounter = 0;
  Scan State = Scan::kText;
  bool PendingDash = false;  // a '-' that may begin "->"
  StatementNode* Head = nullptr;
  StatementNode* Tail = nullptr;
  // The nodes of the list being read; the loaded-script entry that the list becomes shares them,
  // and they go when neither holds them any longer.
  std::shared_ptr<StatementStore> Nodes = std::make_shared<StatementStore>();
};

extern LineReaderRecord LineReader;

// Starts a new script: empty line, counters at 0, an empty list in a store of its own.
void ResetLineReader();

// Processes one chunk of the script (the bytes in the read buffer) and returns ReadPosition.
// embedded: the bytes are XORed with the embedded-script key; scan: each non-empty line is
// scanned for built-in variable references. The last line is finished once ReadPosition reaches
// total.
std::uint32_t ReadScriptChunk(std::span<std::uint8_t> chunk, std::uint32_t total, bool embedded, bool scan);

// Finishes a partial last line, when there is one (a script that ends without a line end).
void FinishLastLine(bool scan);

// Reads the container's trailer, loads the language module and, with readScript, reads the
// script into ScriptPosition's list.
void ReadScript(bool readScript);

// Whether detection found a DOS before 3.0, which knows no drive in a program's own path; the
// engine sets it to the hardware profile's answer at start-up.
extern bool (*DosBefore30Of)();

[[noreturn]] void ReportScriptOpenFailure();

// Under DOS before 3.0: the first *.EXE of the current directory that carries the marker.
void FindOwnExe();

}  // namespace meridune

// Where the script comes from: the container's trailer, its language module, the embedded section,
// a named script file or the only *.inf beside the container.
#include "meridune/script/script_reader.h"

#include <array>
#include <vector>

#include "meridune/script/container_format.h"
#include "meridune/common/path_parts.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/language_module.h"
#include "meridune/script/message_text.h"
#include "meridune/script/nested_scripts.h"
#include "meridune/script/read_progress.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"

namespace meridune {

// Must be set before ReadScript runs, which calls it without a null test.
bool (*DosBefore30Of)() = nullptr;

ScriptSourcesRecord ScriptSources;

namespace {

// Closes the open file on every way out of ReadScript.
struct OpenFile {
  pc::dos::Handle handle = 0;
  // Whoever opens the handle sets this, and only after the open succeeded. Close clears it, so an
  // early Close followed by the destructor closes the handle once.
  bool open = false;
  ~OpenFile() { Close(); }
  void Close() {
    if (open) pc::dos::CloseFile(handle);
    open = false;
  }
};

[[noreturn]] void StopContainerUnreadable() {
  StopWithConsoleText("\nError Code 2020, file " + RunSettings.ContainerPath + "\n", ScriptExitCode(255));
}

// Reads exactly size bytes at offset; false on any shortfall.
bool ReadAt(pc::dos::Handle handle, std::uint32_t offset, std::span<std::uint8_t> into) {
  std::uint32_t position = 0;
  if (pc::dos::SeekFile(handle, static_cast<std::int32_t>(offset), pc::dos::kSeekStart, position) != 0)
    return false;
  std::size_t done = 0;
  return pc::dos::ReadFile(handle, into, done) == 0 && done == into.size();
}

// Leaves the file position at the end, so a caller must seek before it reads.
std::uint32_t FileSize(pc::dos::Handle handle) {
  std::uint32_t size = 0;
  pc::dos::SeekFile(handle, 0, pc::dos::kSeekEnd, size);
  return size;
}

// A counted tag (a length byte, then the characters) at offset, compared without regard to case.
bool HasCountedTag(pc::dos::Handle handle, std::uint32_t offset, std::string_view tag) {
  std::vector<std::uint8_t> bytes(tag.size() + 1);
  if (!ReadAt(handle, offset, bytes) || bytes[0] != tag.size()) return false;
  return EqualsNoCase(std::string_view(reinterpret_cast<const char*>(bytes.data() + 1), tag.size()), tag);
}

// The result keeps its final backslash, so that a file name can be appended directly:
// "C:\TOOLS\X.EXE" gives "C:\TOOLS\". A bare file name gives an empty string.
std::string DirectoryOf(std::string_view path) {
  std::size_t cut = path.find_last_of("\\:");
  std::string directory = cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  return directory;
}

void LoadModule(pc::dos::Handle container, const ContainerTrailer& trailer) {
  // A module named in the settings takes precedence over the container's own. It is a file of its
  // own, so its offset is 0, and it is closed again on return. ContainerDirectory must be set by
  // then.
  if (RunSettings.InfoRequests & kLanguageModuleNamed) {
    OpenFile module;
    std::string path = ScriptSources.ContainerDirectory + RunSettings.LanguageModuleName;
    if (pc::dos::OpenFile(path, pc::dos::kOpenRead, module.handle) != 0) StopWithErrorCode(2232, 255);
    module.open = true;
    LanguageModule.ModuleOffset = 0;
    LoadLanguageModule(module.handle, true);
    return;
  }
  // Reached only when no module was named: a container whose label has the unbound prefix then
  // ends the run.
  if (trailer.LanguageModuleLabel.starts_with(UnboundModulePrefix)) StopWithErrorCode(2230, 255);
  LanguageModule.ModuleOffset = trailer.LanguageModuleOffset;
  LoadLanguageModule(container, true);
}

// The script file named on the command line, or the only *.inf beside the container.
std::string ScriptFilePath() {
  if (!RunSettings.ScriptFileName.empty()) return RunSettings.ScriptFileName;
  pc::dos::FindData found;
  if (pc::dos::FindFirst(ScriptSources.ContainerDirectory + "*.inf", 0, found) != 0) ReportScriptOpenFailure();
  std::string path = ScriptSources.ContainerDirectory + found.name;
  // A second match makes the choice ambiguous, so the run ends instead of taking the first file
  // found.
  if (pc::dos::FindNext(found) == 0)
    StopWithConsoleText("\n" + MessageText(30) + "\n", ScriptExitCode(255));
  return path;
}

}  // namespace

// Works in a fixed order: container, trailer offsets, language module, library tags, then the
// script itself. With readScript false it returns once the library fields are set, and the
// statement list stays as it was.
void ReadScript(bool readScript) {
  RunSettingsRecord& s = RunSettings;
  OpenFile container;
  if (pc::dos::OpenFile(s.ContainerPath, pc::dos::kOpenRead, container.handle) != 0) StopContainerUnreadable();
  container.open = true;

  ScriptSources.ContainerDirectory = DirectoryOf(s.ContainerPath);
  SystemValues.InstallFromDirectory = ScriptSources.ContainerDirectory;  // the script may change it
  if (!DosBefore30Of()) {
    // A relative -DP path names no drive: the source is then the current drive.
    if (s.InstallFromDrive == 0) {
      bool hasDrive = s.ContainerPath.size() >= 2 && s.ContainerPath[1] == ':';
      // Drives count from 0 here, so a current drive of 2 gives 'C'. A drive that was already set
      // is kept in this branch, while the other branch replaces it.
      s.InstallFromDrive = hasDrive ? AsciiUpper(s.ContainerPath[0])
                                    : static_cast<char>('A' + pc::dos::GetCurrentDrive());
    }
  } else {
    s.InstallFromDrive = static_cast<char>('A' + pc::dos::GetCurrentDrive());
  }

  const std::uint32_t size = FileSize(container.handle);
  // A container shorter than the search size is read whole; without the minimum, size - tailSize
  // would wrap below zero.
  const std::uint32_t tailSize = std::min(size, TrailerSearchSize);
  std::vector<std::uint8_t> tail(tailSize);
  ContainerTrailer trailer;
  if (!ReadAt(container.handle, size - tailSize, tail) || !FindContainerTrailer(tail, size, trailer))
    StopWithErrorCode(2229, 31);
  if (!TrailerOffsetsValid(trailer)) StopWithErrorCode(2229, 31);

  ScriptSources.LibraryInContainer = false;
  ScriptSources.LibraryHeaderOffset = trailer.LibraryHeaderOffset;
  ScriptSources.LibraryDataOffset = trailer.LibraryDataOffset;
  ScriptSources.LibraryDirectoryOffset = trailer.LibraryDirectoryOffset;
  LoadModule(container.handle, trailer);
  ScriptSources.OutOfMemoryText = MessageTextLines(78);
  // Script and library tags are not examined on this path, so LibraryInContainer stays false.
  if (s.QueueFromCommandLine) return;

  // The library counts as present only if its data offset is not 0 and both tags are found at
  // their offsets. The tests below can only clear the flag again.
  if (trailer.LibraryDataOffset != 0) ScriptSources.LibraryInContainer = true;
  bool embedded = trailer.ScriptOffset != 0 && HasCountedTag(container.handle, trailer.ScriptOffset, ScriptSectionTag);
  if (!HasCountedTag(container.handle, trailer.LibraryDataOffset, LibraryDataTag))
    ScriptSources.LibraryInContainer = false;
  if (ScriptSources.LibraryInContainer &&
      !HasCountedTag(container.handle, trailer.LibraryDirectoryOffset, LibraryDirectoryTag))
    ScriptSources.LibraryInContainer = false;
  // An embedded script has no length of its own: it runs up to the library data or, without a
  // library, up to the start of the trailer.
  const std::uint32_t scriptEnd = ScriptSources.LibraryInContainer ? trailer.LibraryDataOffset : trailer.Start;

  if (!embedded) pc::dos::ConsoleWrite(MessageText(105));
  if (!readScript) return;

  pc::dos::Handle source = container.handle;
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  OpenFile scriptFile;
  std::string path;  // empty for the embedded script
  if (embedded) {
    // Skips the length byte and the tag: with a tag of 8 characters at offset 1000 the text starts
    // at 1009.
    start = trailer.ScriptOffset + static_cast<std::uint32_t>(ScriptSectionTag.size()) + 1;
    length = scriptEnd - start;
  } else {
    path = ScriptFilePath();
    // The container is not needed for a separate script file. source still holds its closed handle
    // until it is replaced below.
    container.Close();
    if (pc::dos::OpenFile(path, pc::dos::kOpenRead, scriptFile.handle) != 0) ReportScriptOpenFailure();
    scriptFile.open = true;
    source = scriptFile.handle;
    length = FileSize(source);
  }

  // Only a script above 10,000 bytes shows progress; one of exactly 10,000 does not.
  ReadProgress.ProgressFlag = length > 10000;
  if (ReadProgress.ProgressFlag) pc::dos::ConsoleWrite(" " + std::string(20, ' '));

  ResetLineReader();
  std::uint32_t position = 0;
  // The earlier size and tag reads moved the file position, so the seek is needed for the embedded
  // script as well.
  pc::dos::SeekFile(source, static_cast<std::int32_t>(start), pc::dos::kSeekStart, position);
  std::array<std::uint8_t, ScriptChunkSize + 1> buffer{};
  while (LineReader.ReadPosition < length) {
    std::size_t done = 0;
    // A read of 0 bytes must end the loop too: ReadPosition would no longer advance, and a file
    // shorter than expected would loop forever.
    if (pc::dos::ReadFile(source, std::span(buffer).first(ScriptChunkSize), done) != 0 || done == 0) break;
    ReadScriptChunk(std::span(buffer).first(done), length, embedded, true);
  }
  // Completes the last line when the loop broke off early. After a full read ReadScriptChunk has
  // already done so, and this call adds nothing.
  FinishLastLine(true);
  ScriptPosition.ListHead = LineReader.Head;
  // The main script is entry 0 of the loaded scripts; it runs only as the main script.
  LoadedScriptEntry& main = LoadedScriptTable.Entries[0];
  main.Name = path;
  // Entry 0 takes the list that ListHead points into; the next ResetLineReader makes the line
  // reader drop its own hold on it.
  main.Nodes = LineReader.Nodes;
}

void ReportScriptOpenFailure() {
  StopWithConsoleText("\n" + MessageText(132) + "\n", ScriptExitCode(1));
}

// Searches the current directory for *.EXE and makes the first file with the trailer marker in its
// tail the container. Only the marker is tested here; ReadScript checks the trailer itself later.
void FindOwnExe() {
  std::string directory;
  pc::dos::GetCurrentDirectory(0, directory);
  std::string drive(1, static_cast<char>('A' + pc::dos::GetCurrentDrive()));
  std::string here = drive + ":\\" + directory;
  std::string pattern = here + "\\*.EXE";
  // In the root the directory is empty, so the joined text has a doubled backslash: "C:\\*.EXE"
  // becomes "C:\*.EXE".
  CollapseBackslashes(pattern);
  const std::uint8_t mask = pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrSystem |
                            pc::dos::kAttrDirectory | pc::dos::kAttrArchive;
  pc::dos::FindData found;
  for (std::uint16_t error = pc::dos::FindFirst(pattern, mask, found); error == 0;
       error = pc::dos::FindNext(found)) {
    std::string path = here + "\\" + found.name;
    CollapseBackslashes(path);
    pc::dos::Handle handle = 0;
    if (pc::dos::OpenFile(path, pc::dos::kOpenRead, handle) != 0) break;
    std::uint32_t size = 0;
    pc::dos::SeekFile(handle, 0, pc::dos::kSeekEnd, size);
    // A file shorter than the searched tail is read whole.
    std::vector<std::uint8_t> tail(std::min(size, TrailerSearchSize));
    std::uint32_t position = 0;
    std::size_t done = 0;
    pc::dos::SeekFile(handle, static_cast<std::int32_t>(size - tail.size()), pc::dos::kSeekStart, position);
    pc::dos::ReadFile(handle, tail, done);
    pc::dos::CloseFile(handle);
    // Only the bytes that were really read are searched, not the zeros that fill the rest of the
    // buffer after a short read.
    std::string_view bytes(reinterpret_cast<const char*>(tail.data()), done);
    if (bytes.rfind(TrailerMarker) != std::string_view::npos) {
      RunSettings.ContainerPath = path;
      return;
    }
  }
  StopWithConsoleText("\nError Code 2020, file " + pattern + "\n", ScriptExitCode(255));
}

}  // namespace meridune

/*
 * Finds the distribution library and loads its directory and tables into the global LibraryState.
 * FindLibraryFile settles the path and has to come first, since OpenLibrary takes it from the
 * record. OpenLibrary learns where the directory and header lie, from the container's offsets or
 * the file's own trailer, checks that layout, then loads the entries and after them the header,
 * destination and volume tables. The file is closed again on return, so later code works from the
 * record and not from an open handle.
 */
#include "meridune/library/library_state.h"

#include "meridune/common/byte_order.h"
#include "meridune/library/directory_pages.h"
#include "meridune/library/library_format.h"
#include "meridune/library/member_entries.h"
#include "meridune/screen/main_screen.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/machine/hardware_profile.h"
#include "meridune/script/script_error_numbers.h"
#include "platform/program.h"

namespace meridune {

LibraryStateRecord LibraryState;

namespace {

constexpr std::uint8_t kDenyNone = 0x40;

// The file's size, found by seeking to its end; the position is left there.
bool FileSizeOf(pc::dos::Handle handle, std::uint32_t& size) {
  return pc::dos::SeekFile(handle, 0, pc::dos::kSeekEnd, size) == 0;
}

}  // namespace

std::uint16_t OpenLibraryFile(std::string_view path, pc::dos::Handle& handle) {
  std::uint8_t mode = pc::dos::kOpenRead;
  if (!HardwareProfile.DosBefore310) mode |= kDenyNone;
  return pc::dos::OpenFile(path, mode, handle);
}

// An offset from 0x80000000 up travels through the signed parameter as a negative number with the
// same bits. Comparing the position DOS reports with the unsigned offset confirms that the move
// went where it was meant to.
bool SeekFileTo(pc::dos::Handle handle, std::uint32_t offset) {
  std::uint32_t position = 0;
  return pc::dos::SeekFile(handle, static_cast<std::int32_t>(offset), pc::dos::kSeekStart, position) == 0 &&
         position == offset;
}

// DOS reports a read that meets the end of the file as a success with fewer bytes, so the count
// has to match as well as the error code.
bool ReadFileAt(pc::dos::Handle handle, std::uint32_t offset, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  return SeekFileTo(handle, offset) && pc::dos::ReadFile(handle, bytes, done) == 0 && done == bytes.size();
}

bool WriteFileAt(pc::dos::Handle handle, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  return SeekFileTo(handle, offset) && pc::dos::WriteFile(handle, bytes, done) == 0 && done == bytes.size();
}

// OpenLibrary goes straight on after its calls to this, with no return of its own, so control must
// not come back from here.
void StopLibraryUnusable(int message, std::string_view path) {
  std::string text = message == 187 ? MessageText(187) + ": " + std::string(path)
                                    : MessageText(message, {path});
  AskContinueAfterWarning(text, ScriptPosition.CurrentLine + 1);
  pc::EndProgram(RunSettings.ExitCode);
}

bool MakeVolumeFileName(std::string& path, unsigned volume) {
  if (path.size() < 3) return false;
  std::string digits = std::to_string(volume % 1000);
  // The remainder has at most three digits, so this subtraction cannot wrap: 7 gets two zeros and
  // gives 007, while 1005 is first reduced to 5 and gives 005.
  digits.insert(0, 3 - digits.size(), '0');
  path.replace(path.size() - 3, 3, digits);
  return true;
}

// A named library and the container are accepted without looking at the disk; a missing file shows
// up in OpenLibrary. LibraryFound is set by the search alone. When the search fails,
// LibraryFilePath is left holding the last pattern, not a file.
int FindLibraryFile() {
  LibraryStateRecord& lib = LibraryState;
  if (RunSettings.LibraryNamed) {
    lib.LibraryFilePath = RunSettings.LibraryPath;
    return 1;
  }
  if (ScriptSources.LibraryInContainer) {
    lib.LibraryFilePath = RunSettings.ContainerPath;
    return 1;
  }
  for (const char* pattern : {"*.001", "*.PVL"}) {
    lib.LibraryFilePath = SystemValues.InstallFromDirectory + pattern;
    CollapseBackslashes(lib.LibraryFilePath);
    pc::dos::FindData found;
    if (FindFirstEntry(lib.LibraryFilePath, 0, found) != 0) continue;
    // The search returns a bare file name, so the directory is joined on again.
    lib.LibraryFilePath = SystemValues.InstallFromDirectory + found.name;
    CollapseBackslashes(lib.LibraryFilePath);
    lib.LibraryFound = 1;
    return 1;
  }
  return 0;
}

void OpenLibrary() {
  LibraryStateRecord& lib = LibraryState;
  if (lib.LibraryOpened) return;
  lib.LibraryOpened = 1;
  ShowOneMoment(true);
  CollapseBackslashes(lib.LibraryFilePath);
  pc::dos::Handle handle = 0;
  if (OpenLibraryFile(lib.LibraryFilePath, handle) != 0) {
    ShowOneMoment(false);
    StopLibraryUnusable(187, lib.LibraryFilePath);
  }
  // The handle is closed on every way out, the run's end included.
  struct Closer {
    pc::dos::Handle h;
    ~Closer() { pc::dos::CloseFile(h); }
  } closer{handle};

  std::uint32_t size = 0;
  if (!FileSizeOf(handle, size)) StopLibraryUnusable(171, lib.LibraryFilePath);
  std::uint64_t end = size;
  if (ScriptSources.LibraryInContainer) {
    lib.DirectoryOffset = ScriptSources.LibraryDirectoryOffset;
    lib.HeaderOffset = ScriptSources.LibraryHeaderOffset;
    lib.DataOffset = ScriptSources.LibraryDataOffset;
    // A file shorter than 48 bytes gets an end of 0, which CheckLibraryLayout then rejects as
    // having no room for a tag.
    end = size >= 48 ? size - 48 : 0;  // the tables end where the container trailer begins
  } else {
    std::vector<std::uint8_t> trailer(pvl::TrailerSize);
    // The size is tested first because the subtraction would wrap round for a file shorter than
    // the trailer.
    if (size < pvl::TrailerSize || !ReadFileAt(handle, size - pvl::TrailerSize, trailer)) Fail(NoLibraryTagError);
    lib.HeaderOffset = ReadU32(trailer, 0);
    lib.DirectoryOffset = ReadU32(trailer, 8);
    lib.DataOffset = 0;
    end = size - pvl::TrailerSize;
  }

  // The tag first, then the entries, then whether the tables fit, as a reader meets them.
  const int layout = CheckLibraryLayout(end, lib.DirectoryOffset, lib.HeaderOffset);
  std::vector<std::uint8_t> tag(pvl::TagSize);
  if (layout == NoLibraryTagError || !ReadFileAt(handle, lib.DirectoryOffset, tag)) Fail(NoLibraryTagError);
  std::string_view tagText(reinterpret_cast<const char*>(tag.data()) + 1, tag.size() - 1);
  if (!EqualsNoCase(tagText, pvl::DirectoryTag)) Fail(NoLibraryTagError);
  if (layout == NoMemberEntriesError) Fail(NoMemberEntriesError);
  if (layout != 0) StopLibraryUnusable(171, lib.LibraryFilePath);

  lib.ReadLimit = lib.DirectoryOffset;
  // CheckLibraryLayout has shown that the header starts at least one entry behind the tag, so this
  // difference cannot go below zero.
  lib.DirectorySize = lib.HeaderOffset - (lib.DirectoryOffset + pvl::TagSize);
  const std::uint32_t count = lib.DirectorySize / pvl::EntrySize;
  if (count == 0) Fail(NoMemberEntriesError);
  // Without this test 65536 entries would be stored as a MemberCount of 0.
  if (count > 0xFFFF) StopLibraryUnusable(171, lib.LibraryFilePath);  // more than the count can hold
  lib.MemberCount = static_cast<std::uint16_t>(count);

  if (!LoadDirectory(handle, lib.DirectoryOffset + pvl::TagSize, lib.DirectorySize))
    StopLibraryUnusable(171, lib.LibraryFilePath);
  // The destinations are copied while the directory is as loaded. Walking upward takes the pages
  // in order, entries 0 to 199 and then from 200 on.
  lib.OriginalDestinations.assign(lib.MemberCount, 0);
  for (std::uint16_t i = 0; i < lib.MemberCount; ++i)
    lib.OriginalDestinations[i] = GetMemberWord(i, pvl::FieldDestination);

  LibraryTablesRecord tables;
  auto read = [handle](std::uint32_t offset, std::span<std::uint8_t> bytes) { return ReadFileAt(handle, offset, bytes); };
  if (!ReadLibraryTables(read, lib.HeaderOffset, end, tables)) StopLibraryUnusable(171, lib.LibraryFilePath);
  lib.Header = std::move(tables.Header);
  lib.Destinations = std::move(tables.Destinations);
  // The casts lose nothing: the file holds the destination count in 16 bits and the volume count
  // in 8.
  lib.DestinationCount = static_cast<std::uint16_t>(lib.Destinations.size());
  lib.Volumes = std::move(tables.Volumes);
  lib.VolumeCount = static_cast<std::uint8_t>(lib.Volumes.size());
  SystemValues.LibraryDirectory = lib.Header.DefaultDirectory;

  ShowOneMoment(false);
  // The local handle closes as this function returns; 0 tells later readers that they have to open
  // the file themselves.
  lib.LibraryHandle = 0;
}

}  // namespace meridune

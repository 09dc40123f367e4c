/*
 * Keeps a directory of any size reachable through one buffer of at most EntriesPerPage entries.
 * LoadDirectory fills it with the first page from the library and, when more remains, has
 * SpoolDirectoryToSwapFile copy the whole directory to a page file; from then on LoadDirectoryPage
 * exchanges pages with that file, not with the library. These steps share LibraryState.Page, and
 * LibraryState.DirectorySize must hold the directory's size before pages are exchanged, since it
 * bounds the last one.
 */
#include "meridune/library/directory_pages.h"

#include <algorithm>
#include <vector>

#include "meridune/library/library_format.h"
#include "meridune/library/library_state.h"
#include "meridune/screen/page_file.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

TempDirectoryRecord TempDirectory;

namespace {

constexpr std::uint32_t kSpoolPiece = 4000;
constexpr int kSpoolFailures = 30;

// The directory bytes a page starting at entry first holds: the last page may be short.
std::size_t BytesOfPage(std::uint32_t first) {
  // With 450 entries DirectorySize is 21150; a page starting at entry 400 has offset 18800, so
  // 2350 bytes (50 entries) remain. An offset past the end gives 0 instead of wrapping the
  // unsigned subtraction.
  const std::uint32_t offset = first * pvl::EntrySize;
  const std::uint32_t available = LibraryState.DirectorySize > offset ? LibraryState.DirectorySize - offset : 0;
  return std::min<std::size_t>(LibraryState.Page.PageBytes, available);
}

int FindTempDrive(std::int32_t bytesNeeded, bool remote) {
  // d counts from A: as 0, so the search runs from C: to Z:, while GetDriveFreeSpace is given d +
  // 1.
  for (int d = 2; d < 26; ++d) {
    const DriveMapEntry& e = DriveMap[d];
    if (e.DriveClass == kDriveAbsent || (e.DriveClass == kDriveRemote) != remote) continue;
    // The drive map leaves a network drive's media unknown; it is never a removable disk.
    if (remote ? e.DriveMedia == kMediaRemovable : e.DriveMedia != kMediaFixed) continue;
    if (GetDriveFreeSpace(static_cast<std::uint8_t>(d + 1)) >= bytesNeeded) return d;
  }
  return -1;
}

}  // namespace

void MakeTempDirectory(std::int32_t bytesNeeded) {
  // The first choice of drive stands for the whole run, even when a later call asks for more
  // bytes.
  if (TempDirectory.Made) return;
  int drive = FindTempDrive(bytesNeeded, false);
  if (drive < 0) drive = FindTempDrive(bytesNeeded, true);
  if (drive < 0) Fail(PageFileNotCreatedError);
  TempDirectory.Path[0] = static_cast<char>('A' + drive);
  std::uint8_t attributes = 0;
  bool existed = pc::dos::GetAttributes(TempDirectory.Path, attributes) == 0 &&
                 (attributes & pc::dos::kAttrDirectory) != 0;
  // Only a directory the engine made is removed with its files at the end of the run.
  if (!existed && pc::dos::MakeDirectory(TempDirectory.Path) == 0) PageFile.TempDirectory = TempDirectory.Path;
  TempDirectory.Made = 1;
}

int SpoolDirectoryToSwapFile(pc::dos::Handle library, std::uint32_t start, std::uint32_t directorySize) {
  DirectoryPageRecord& page = LibraryState.Page;
  // Whole units of 32768 bytes with slack: 40000 bytes give (1 + 2) * 32768 = 98304. The 64-bit
  // sum cannot overflow before it is clamped for the call.
  const std::int64_t needed = (std::int64_t{directorySize} / 32768 + 2) * 32768;
  MakeTempDirectory(static_cast<std::int32_t>(std::min<std::int64_t>(needed, INT32_MAX)));
  page.Spooled = 1;
  // The previous library's page file goes before this one is made.
  if (page.PageFileHandle != 0) pc::dos::CloseFile(page.PageFileHandle);
  // Both copies of the old handle are cleared before the new file is tried, so a failed create
  // leaves no closed handle recorded.
  page.PageFileHandle = 0;
  PageFile.SwapFileHandle = 0;
  page.PageFilePath = TempDirectory.Path + "\\SWAPFILE.HDR";
  pc::dos::DeleteFile(page.PageFilePath);
  if (pc::dos::CreateFile(page.PageFilePath, 0, page.PageFileHandle) != 0) {
    page.PageFileHandle = 0;
    Fail(PageFileNotCreatedError);
  }
  PageFile.SwapFilePath = page.PageFilePath;
  PageFile.SwapFileHandle = page.PageFileHandle;

  if (!SeekFileTo(library, start)) return -1;
  std::vector<std::uint8_t> piece(kSpoolPiece);
  std::uint32_t copied = 0;
  int failures = 0;
  // Failures are counted over the whole copy and not reset by a good read. A short read counts as
  // one, yet its bytes are written and counted in copied, so the loop goes on with what is left.
  while (copied < directorySize && failures < kSpoolFailures) {
    const std::size_t want = std::min(kSpoolPiece, directorySize - copied);
    std::size_t done = 0;
    const std::uint16_t error = pc::dos::ReadFile(library, std::span(piece).first(want), done);
    if (error != 0 || done < want) ++failures;
    if (error != 0 || done == 0) continue;
    std::size_t written = 0;
    if (pc::dos::WriteFile(page.PageFileHandle, std::span(piece).first(done), written) != 0 || written != done)
      return -1;
    copied += static_cast<std::uint32_t>(done);
  }
  return copied < directorySize ? -1 : 0;
}

bool LoadDirectory(pc::dos::Handle library, std::uint32_t start, std::uint32_t directorySize) {
  DirectoryPageRecord& page = LibraryState.Page;
  page.PageBytes = static_cast<std::uint16_t>(std::min(EntriesPerPage * pvl::EntrySize, directorySize));
  page.PageBuffer.assign(page.PageBytes, 0);
  page.PageFirst = 0;
  page.PageDirty = 0;
  page.Spooled = 0;
  if (!ReadFileAt(library, start, page.PageBuffer)) return false;
  // A directory that fits the buffer keeps Spooled at 0, which LoadDirectoryPage takes to mean
  // that there is no other page to fetch.
  if (page.PageBytes < directorySize && SpoolDirectoryToSwapFile(library, start, directorySize) != 0) return false;
  return true;
}

void LoadDirectoryPage(std::uint32_t i) {
  DirectoryPageRecord& page = LibraryState.Page;
  if (i >= page.PageFirst && i < page.PageFirst + EntriesPerPage) return;
  if (!page.Spooled) return;  // a one-page directory holds every entry there is
  // The changed page has to be written while PageFirst still names its place in the file; after
  // the next assignment it would land on another page.
  if (page.PageDirty) {
    if (!WriteFileAt(page.PageFileHandle, page.PageFirst * pvl::EntrySize,
                     std::span(page.PageBuffer).first(BytesOfPage(page.PageFirst))))
      StopLibraryUnusable(171, page.PageFilePath);
    page.PageDirty = 0;
  }
  // Rounds down to the page's first entry: with 200 entries a page, entry 450 gives 400.
  page.PageFirst = i / EntriesPerPage * EntriesPerPage;
  const std::size_t want = BytesOfPage(page.PageFirst);
  // A short last page fills only part of the buffer; clearing it first keeps entries of the
  // previous page from showing behind it.
  std::fill(page.PageBuffer.begin(), page.PageBuffer.end(), 0);
  if (want == 0 || !ReadFileAt(page.PageFileHandle, page.PageFirst * pvl::EntrySize, std::span(page.PageBuffer).first(want)))
    StopLibraryUnusable(171, page.PageFilePath);
}

}  // namespace meridune

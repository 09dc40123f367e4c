/*
 * Lets a library that is spread over several volume files be read as one stream. ReadLibraryStream
 * reads up to the current volume's ReadLimit and then has SwitchToVolume close the file, ask for
 * the next disk if the drive is removable, and open the next file. LibraryState holds the open
 * handle, the volume number, the limit and the path, which have to change together; a handle of 0
 * means closed. DeclareCurrentVolume sets these without opening anything, and the next switch to
 * that volume opens it.
 */
#include "meridune/library/volumes.h"

#include <algorithm>
#include <vector>

#include "meridune/library/library_state.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/machine/hardware_profile.h"

namespace meridune {

// Filled by PrepareVolumeNames for one volume at a time, and read by the label and DISK.ID checks
// and the prompt.
VolumeNamesRecord VolumeNames;

namespace {

constexpr std::size_t kDiskIdLimit = 246;
constexpr std::size_t kDiskIdLineLimit = 81;

bool InContainer() { return ScriptSources.LibraryInContainer; }

// Both sides of the DISK.ID comparison pass through here, so case and runs of blanks make no
// difference.
std::string Normalised(std::string text) {
  CollapseBlanks(text);
  UpperCaseString(text);
  return text;
}

bool IsVolumeSetPath(const std::string& path) {
  // True for a name ending in a dot and three digits: "A:\SETUP.002" is one, "A:\SETUP.LIB" is
  // not.
  const std::size_t n = path.size();
  return n >= 4 && path[n - 4] == '.' &&
         std::all_of(path.end() - 3, path.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool InstallFromDriveIsRemovable() {
  const DriveMapEntry* entry = DriveMapEntryOf(RunSettings.InstallFromDrive);
  // A drive without a map entry counts as not removable, so no disk is asked for.
  return entry && entry->DriveMedia == kMediaRemovable;
}

std::string DiskIdPath(char drive) { return std::string(1, drive) + ":DISK.ID"; }

bool ReadDiskId(char drive, std::vector<std::uint8_t>& bytes) {
  pc::dos::Handle handle = 0;
  if (pc::dos::OpenFile(DiskIdPath(drive), pc::dos::kOpenRead, handle) != 0) return false;
  bytes.assign(kDiskIdLimit, 0);
  std::size_t done = 0;
  const bool read = pc::dos::ReadFile(handle, bytes, done) == 0;
  pc::dos::CloseFile(handle);
  // Trimmed to what was read, so the zero filling is not parsed as text.
  bytes.resize(done);
  return read;
}

// The volume's file (with DISK.ID: the disk's DISK.ID) is there.
bool VolumePresent(unsigned n, char drive) {
  const LibraryStateRecord& lib = LibraryState;
  if (lib.Header.UseDiskId) {
    std::vector<std::uint8_t> bytes;
    return ReadDiskId(drive, bytes);
  }
  // Changes the shared library path, so that the search looks for volume n's file and not the
  // previous one's.
  RenumberLibraryPath(n);
  pc::dos::FindData found;
  return FindFirstEntry(lib.LibraryFilePath, 0, found) == 0;
}

// A disk without a label passes; otherwise its label begins with the expected one.
bool LabelMatches(char drive) {
  // The string takes the drive letter in and brings the label back. A failed query passes just
  // like a missing label.
  std::string label(1, drive);
  if (GetVolumeLabel(label) != 0 || label.empty()) return true;
  // Drops the drive letter and colon that PrepareVolumeNames put in front.
  const std::string expected = VolumeNames.LabelPath.substr(2);
  return label.size() >= expected.size() && EqualsNoCase(std::string_view(label).substr(0, expected.size()), expected);
}

bool DiskIdMatches(char drive) {
  std::vector<std::uint8_t> bytes;
  if (!ReadDiskId(drive, bytes)) return false;
  const DiskIdLines lines = ParseDiskId(bytes);
  return lines.Library == VolumeNames.ExpectedLibraryName && lines.Series == VolumeNames.ExpectedSeriesName &&
         lines.Volume == VolumeNames.ExpectedVolumeName;
}

// Asks for volume n's disk until the disk in the drive is it.
void AskForVolume(unsigned n, char drive) {
  // The names must be ready first, as both the prompt and the checks use them. The prompt comes
  // once before any check, even if the right disk is already in.
  PrepareVolumeNames(n, drive);
  PromptForVolume(VolumeNames.PromptVolumeName, drive);
  // Every failed check prompts again. A DISK.ID mismatch starts over from the presence test, since
  // the disk may have been changed.
  for (;;) {
    while (!VolumePresent(n, drive)) PromptForVolume(VolumeNames.PromptVolumeName, drive);
    while (!LabelMatches(drive)) PromptForVolume(VolumeNames.PromptVolumeName, drive);
    if (!LibraryState.Header.UseDiskId || DiskIdMatches(drive)) return;
    PromptForVolume(VolumeNames.PromptVolumeName, drive);
  }
}

// Volume n's share of the stream: the bytes its file holds before the next volume begins.
std::uint32_t ShareOf(unsigned n) {
  const LibraryStateRecord& lib = LibraryState;
  // The last volume has no successor to measure against, and a container is a single file.
  if (n >= lib.VolumeCount || InContainer()) return LastVolumeLimit;
  const std::uint32_t start = lib.Volumes[n - 1].VolumeStart, next = lib.Volumes[n].VolumeStart;
  // With starts 0 and 700000, volume 1 holds 700000 bytes. Starts that do not rise give 0 instead
  // of wrapping round.
  return next > start ? next - start : 0;
}

void OpenCurrentVolume() {
  LibraryStateRecord& lib = LibraryState;
  if (OpenLibraryFile(lib.LibraryFilePath, lib.LibraryHandle) != 0) {
    // Cleared before stopping, so that no later close uses a handle that was not opened.
    lib.LibraryHandle = 0;
    StopLibraryUnusable(187, lib.LibraryFilePath);
  }
}

}  // namespace

// Missing lines come out empty. A run of line ends counts as one, so blank lines between the names
// are skipped.
DiskIdLines ParseDiskId(std::span<const std::uint8_t> bytes) {
  std::array<std::string, 3> lines;
  std::size_t p = 0;
  for (std::string& line : lines) {
    while (p < bytes.size() && bytes[p] != '\r' && bytes[p] != '\n') {
      // Characters over the limit are dropped but still passed over, so the next line starts in
      // the right place.
      if (line.size() < kDiskIdLineLimit) line += static_cast<char>(bytes[p]);
      ++p;
    }
    while (p < bytes.size() && (bytes[p] == '\r' || bytes[p] == '\n')) ++p;
    line = Normalised(line);
  }
  return {lines[0], lines[1], lines[2]};
}

void RenumberLibraryPath(unsigned n) {
  if (!InContainer() && IsVolumeSetPath(LibraryState.LibraryFilePath)) MakeVolumeFileName(LibraryState.LibraryFilePath, n);
}

void PrepareVolumeNames(unsigned n, char drive) {
  const LibraryStateRecord& lib = LibraryState;
  // n counts from 1; a number outside the table throws here.
  const VolumeRecord& volume = lib.Volumes.at(n - 1);
  std::string label = volume.LabelText;
  // Puts a long label in 8.3 form: "SETUPDISK01" becomes "SETUPDIS.K01". This comes before the
  // blanks are collapsed, which could shift the eighth position.
  if (label.size() > 8) label.insert(8, ".");
  VolumeNames.LabelPath = std::string(1, drive) + ":" + label;
  CollapseBlanks(VolumeNames.LabelPath);
  VolumeNames.ExpectedLibraryName = Normalised(lib.Header.LibraryName);
  VolumeNames.ExpectedSeriesName = Normalised(lib.Header.SeriesName);
  VolumeNames.ExpectedVolumeName = Normalised(volume.VolumeName);
  // Keeps its case for display, unlike the expected names.
  VolumeNames.PromptVolumeName = volume.VolumeName;
  CollapseBlanks(VolumeNames.PromptVolumeName);
}

void PromptForVolume(const std::string& name, char drive) {
  if (RunSettings.SoundOn) PlayTone(500, 160);
  ShowMessageAndWait(-1, -1, "NONE", MessageTextLines(72, {name, std::string(1, drive)}));
}

// Returns 1 with volume n current and open, and 0 when there is no such volume. In a container any
// n succeeds once the first switch has been made.
int SwitchToVolume(unsigned n) {
  LibraryStateRecord& lib = LibraryState;
  if (InContainer() && lib.ContainerVolumeChecked) {
    // The container is the one file: open again whenever it was closed.
    if (lib.LibraryHandle == 0) OpenCurrentVolume();
    return 1;
  }
  // The volume was declared or closed without being replaced, so it is opened again without asking
  // for a disk.
  if (lib.LibraryHandle == 0 && n == lib.CurrentVolume && n != 0) OpenCurrentVolume();
  if (n == lib.CurrentVolume && n != 0) return 1;
  // Tested before the close, so a refused number leaves the current file open.
  if (n < 1 || n > lib.VolumeCount) return 0;
  // The file must be closed before the user is asked to change the disk.
  if (lib.LibraryHandle != 0) pc::dos::CloseFile(lib.LibraryHandle);
  lib.LibraryHandle = 0;
  if (InstallFromDriveIsRemovable()) AskForVolume(n, RunSettings.InstallFromDrive);
  lib.CurrentVolume = static_cast<std::uint16_t>(n);
  lib.ReadLimit = ShareOf(n);
  // OpenCurrentVolume opens whatever the path names, so the number has to be in it by now.
  RenumberLibraryPath(n);
  OpenCurrentVolume();
  lib.ContainerVolumeChecked = 1;
  return 1;
}

// n counts from 1, as ShareOf looks up entry n - 1.
void DeclareCurrentVolume(unsigned n) {
  LibraryStateRecord& lib = LibraryState;
  if (lib.LibraryHandle != 0) pc::dos::CloseFile(lib.LibraryHandle);
  lib.LibraryHandle = 0;
  lib.CurrentVolume = static_cast<std::uint16_t>(n);
  // Volume 1 of a set is read only up to the directory offset here, whereas SwitchToVolume gives
  // it its full share.
  lib.ReadLimit = n == 1 && !InContainer() && lib.VolumeCount > 1 ? lib.DirectoryOffset : ShareOf(n);
  RenumberLibraryPath(n);
}

std::int32_t ReadLibraryStream(std::span<std::uint8_t> buffer) {
  LibraryStateRecord& lib = LibraryState;
  std::uint32_t position = 0;
  if (pc::dos::SeekFile(lib.LibraryHandle, 0, pc::dos::kSeekCurrent, position) != 0) return -1;
  std::size_t done = 0;
  // Added in 64 bits, because position and size together could wrap in 32 and seem to fit.
  if (std::uint64_t{position} + buffer.size() <= lib.ReadLimit) {
    if (pc::dos::ReadFile(lib.LibraryHandle, buffer, done) != 0) return -1;
    return static_cast<std::int32_t>(done);
  }
  // With limit 1000, position 900 and a buffer of 300, 100 bytes come from here and 200 from the
  // next volume. A position past the limit leaves 0.
  const std::size_t here = lib.ReadLimit > position ? lib.ReadLimit - position : 0;
  if (here > 0 && pc::dos::ReadFile(lib.LibraryHandle, buffer.first(here), done) != 0) return -1;
  // A short read inside the volume is handed back as it is, without changing volumes.
  if (done < here) return static_cast<std::int32_t>(done);
  // After the last volume the caller gets the bytes read so far, not an error.
  if (!SwitchToVolume(lib.CurrentVolume + 1u)) return static_cast<std::int32_t>(done);
  std::size_t more = 0;
  if (pc::dos::ReadFile(lib.LibraryHandle, buffer.subspan(here), more) != 0) return -1;
  return static_cast<std::int32_t>(here + more);
}

}  // namespace meridune

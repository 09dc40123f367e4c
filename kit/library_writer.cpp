/*
 * Lays the stored bytes of all members end to end as one stream, cuts it into volumes, and
 * describes it with a directory and tables. CheckSpec must pass before Lay and Tables run, because
 * they index and narrow values without testing them again. Lay works out where each volume starts
 * and in which one each member begins. BuildLibrary then assembles complete files, while
 * BuildAppendedLibrary hands the same pieces over as separate sections.
 */
#include "kit/library_writer.h"

#include "kit/method10_packer.h"
#include "kit/method11_packer.h"
#include "meridune/common/byte_order.h"
#include "meridune/common/crc16.h"

namespace kit {

namespace {

using namespace meridune;

// Does no bounds check: the text limits in CheckSpec have to keep the length byte and characters
// inside the field.
void PutCounted(std::vector<uint8_t>& out, size_t at, const std::string& text) {
  out[at] = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

bool CheckText(const std::string& text, size_t limit, const char* what, std::string& error) {
  if (text.size() <= limit) return true;
  error = std::string(what) + " longer than " + std::to_string(limit) + " characters: " + text;
  return false;
}

std::vector<uint8_t> StoredBytes(const LibraryMember& m) {
  // Given stored bytes win over the method, so the entry may name a method that did not produce
  // them.
  if (m.stored) return *m.stored;
  if (m.method == pvl::Method11) return PackMethod11(m.data);
  if (m.method == pvl::Method10) return PackMethod10(m.data);
  return m.data;
}

bool CheckSpec(const LibrarySpec& spec, std::string& error) {
  if (!CheckText(spec.libraryName, pvl::LibraryNameLimit, "library name", error) ||
      !CheckText(spec.seriesName, pvl::SeriesNameLimit, "series name", error) ||
      !CheckText(spec.defaultDirectory, pvl::DefaultDirectoryLimit, "default directory", error))
    return false;
  if (spec.members.empty()) {
    error = "a library holds at least one member";
    return false;
  }
  // The upper bound comes from the volume count and the start volume, which take one byte each.
  if (spec.volumes.empty() || spec.volumes.size() > 255) {
    error = "a library has 1 to 255 volumes";
    return false;
  }
  for (const std::string& d : spec.destinations)
    if (!CheckText(d, pvl::DestinationTextLimit, "destination", error)) return false;
  for (const LibraryVolume& v : spec.volumes)
    if (!CheckText(v.name, pvl::VolumeNameLimit, "volume name", error) ||
        !CheckText(v.label, pvl::VolumeLabelLimit, "volume label", error))
      return false;
  for (const LibraryMember& m : spec.members) {
    // Eight characters, a dot and three more make 12.
    if (m.name.empty() || m.name.size() > 12) {
      error = "member " + m.name + ": the name is no 8.3 name";
      return false;
    }
    if (m.defaultQueueFlags == 0) {
      error = "member " + m.name + ": flags: the default queue flags must not be 00";
      return false;
    }
    // Records count from 1, so 0 passes even when the library has no destinations, and 2 needs at
    // least two.
    if (m.destination > spec.destinations.size()) {
      error = "member " + m.name + ": dest: destination record " + std::to_string(m.destination) +
              " does not exist (the library has " + std::to_string(spec.destinations.size()) + ")";
      return false;
    }
    if (m.method != pvl::MethodStored && m.method != pvl::Method11 && m.method != pvl::Method10) {
      error = "member " + m.name + ": method: no single method bit";
      return false;
    }
  }
  return true;
}

// Header, reserved bytes, destinations and volume records, with each volume's stream start.
std::vector<uint8_t> Tables(const LibrarySpec& spec, const std::vector<uint32_t>& starts) {
  std::vector<uint8_t> out(pvl::HeaderSize + pvl::ReservedAfterHeader, 0);
  PutCounted(out, pvl::HeaderLibraryName, spec.libraryName);
  PutCounted(out, pvl::HeaderSeriesName, spec.seriesName);
  out[pvl::HeaderUseDiskId] = spec.useDiskId;
  out[pvl::HeaderDriveRequirement] = spec.driveRequirement;
  PutCounted(out, pvl::HeaderDefaultDirectory, spec.defaultDirectory);
  AppendU16(out, static_cast<uint16_t>(spec.destinations.size()));
  for (const std::string& d : spec.destinations) {
    std::vector<uint8_t> record(pvl::DestinationSize, 0);
    PutCounted(record, 0, d);
    out.insert(out.end(), record.begin(), record.end());
  }
  out.push_back(static_cast<uint8_t>(spec.volumes.size()));
  for (size_t v = 0; v < spec.volumes.size(); ++v) {
    std::vector<uint8_t> record(pvl::VolumeRecordSize, 0);
    PutCounted(record, pvl::VolumeNameAt, spec.volumes[v].name);
    PutCounted(record, pvl::VolumeLabelAt, spec.volumes[v].label);
    PutU32(record, pvl::VolumeStartAt, starts[v]);
    out.insert(out.end(), record.begin(), record.end());
  }
  return out;
}

struct Laid {
  std::vector<uint8_t> stream;     // the member data of every volume, in order
  std::vector<uint8_t> directory;  // the entries
  std::vector<uint32_t> starts;    // stream position of each volume's share
};

// Takes shares as stream positions. With a first share of 20000 and stored sizes 15000, 10000 and
// 1000, the volumes start at 0 and 20000. The second member begins at 15000 in volume 1 and runs
// on into volume 2; the third begins at 25000, which is offset 5000 of volume 2.
bool Lay(const LibrarySpec& spec, Laid& laid, std::string& error) {
  uint32_t start = 0;
  for (size_t v = 0; v < spec.volumes.size(); ++v) {
    laid.starts.push_back(start);
    start += spec.volumes[v].share;
  }
  std::vector<std::vector<uint8_t>> stored;
  // Packed once and kept, because the stream and the entries must agree on the same bytes and
  // sizes.
  for (const LibraryMember& m : spec.members) stored.push_back(StoredBytes(m));
  for (const auto& s : stored) laid.stream.insert(laid.stream.end(), s.begin(), s.end());
  const size_t last = spec.volumes.size() - 1;
  // The last volume takes whatever remains, so its own share is not consulted. A first share of
  // 20000 with a stream of exactly 20000 bytes fails, as volume 2 would be empty.
  if (last > 0 && laid.starts[last] >= laid.stream.size()) {
    error = "the volume shares leave nothing for the last volume";
    return false;
  }
  // A read of 16 KB crosses at most one volume boundary.
  for (size_t v = 1; v < last; ++v)
    if (spec.volumes[v].share < 16384) {
      error = "volume " + std::to_string(v + 1) + " holds less than 16384 bytes";
      return false;
    }
  uint32_t position = 0;
  for (size_t i = 0; i < spec.members.size(); ++i) {
    // Searches backwards for the last volume that starts at or before the position; a member
    // exactly on a boundary belongs to the later volume, at offset 0.
    size_t v = last;
    while (v > 0 && laid.starts[v] > position) --v;
    std::vector<uint8_t> entry =
        EncodeMemberEntry(spec.members[i], stored[i], position - laid.starts[v], static_cast<uint8_t>(v + 1));
    laid.directory.insert(laid.directory.end(), entry.begin(), entry.end());
    // Advances by the stored size, not the expanded one, since positions refer to the packed
    // stream.
    position += static_cast<uint32_t>(stored[i].size());
  }
  return true;
}

}  // namespace

// The stored bytes supply only StoredSize; the CRC and the expanded size describe the data as
// installed. The offset counts from the start of the given volume's share, and volumes are
// numbered from 1.
std::vector<uint8_t> EncodeMemberEntry(const LibraryMember& m, const std::vector<uint8_t>& stored,
                                       uint32_t offset, uint8_t startVolume) {
  std::vector<uint8_t> e(pvl::EntrySize, 0);
  const auto at = [](pvl::MemberField f) { return pvl::FieldOffsets[f]; };
  e[at(pvl::FieldMark)] = pvl::EntryMark;
  PutU32(e, at(pvl::FieldOffset), offset);
  e[at(pvl::FieldMethod)] = static_cast<uint8_t>(m.method | (m.crcValid ? pvl::CrcValid : 0));
  // The name has no length byte; the zeros of the new entry fill the space behind a shorter one.
  std::copy(m.name.begin(), m.name.end(), e.begin() + at(pvl::FieldName));
  e[at(pvl::FieldAttributes)] = m.attributes;
  PutU32(e, at(pvl::FieldStoredSize), static_cast<uint32_t>(stored.size()));
  PutU16(e, at(pvl::FieldDate), m.date);
  PutU16(e, at(pvl::FieldTime), m.time);
  // Written even when crcValid is false; then only the missing flag in the method byte tells the
  // two cases apart.
  PutU16(e, at(pvl::FieldCrc), UpdateCrc16(0, m.data));
  e[at(pvl::FieldStartVolume)] = startVolume;
  PutU32(e, at(pvl::FieldExpandedSize), static_cast<uint32_t>(m.data.size()));
  std::copy(m.groups.begin(), m.groups.end(), e.begin() + at(pvl::FieldGroups));
  std::copy(m.requiredGroups.begin(), m.requiredGroups.end(), e.begin() + at(pvl::FieldRequiredGroups));
  PutU16(e, at(pvl::FieldDestination), m.destination);
  e[at(pvl::FieldDefaultQueueFlags)] = m.defaultQueueFlags;
  return e;
}

// The first file holds its share, the counted tag, the directory, the tables and three closing
// 32-bit values. The other files are bare slices of the stream.
std::vector<std::vector<uint8_t>> BuildLibrary(const LibrarySpec& spec, std::string& error) {
  Laid laid;
  if (!CheckSpec(spec, error) || !Lay(spec, laid, error)) return {};
  const size_t count = spec.volumes.size();
  // Volume 1's share ends where its directory tag begins.
  const uint32_t share1 = count > 1 ? laid.starts[1] : static_cast<uint32_t>(laid.stream.size());
  // Sized once and not resized later, which keeps the reference to the first file valid.
  std::vector<std::vector<uint8_t>> files(count);
  std::vector<uint8_t>& first = files[0];
  first.assign(laid.stream.begin(), laid.stream.begin() + share1);
  // Points at the length byte in front of the tag, so a share of 1000 bytes gives 1000.
  const uint32_t directoryOffset = static_cast<uint32_t>(first.size());
  first.push_back(static_cast<uint8_t>(pvl::DirectoryTag.size()));
  first.insert(first.end(), pvl::DirectoryTag.begin(), pvl::DirectoryTag.end());
  first.insert(first.end(), laid.directory.begin(), laid.directory.end());
  // Taken after the directory is appended, so it points at the first byte of the tables.
  const uint32_t headerOffset = static_cast<uint32_t>(first.size());
  std::vector<uint8_t> tables = Tables(spec, laid.starts);
  first.insert(first.end(), tables.begin(), tables.end());
  AppendU32(first, headerOffset);
  AppendU32(first, 0);
  AppendU32(first, directoryOffset);
  for (size_t v = 1; v < count; ++v) {
    const size_t end = v + 1 < count ? laid.starts[v + 1] : laid.stream.size();
    files[v].assign(laid.stream.begin() + laid.starts[v], laid.stream.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return files;
}

std::optional<AppendedLibrary> BuildAppendedLibrary(const LibrarySpec& spec, std::string& error) {
  // With a single volume the only start is 0, and member offsets count from the beginning of the
  // data section.
  if (spec.volumes.size() != 1) {
    error = "a library in a container has one volume";
    return std::nullopt;
  }
  Laid laid;
  if (!CheckSpec(spec, error) || !Lay(spec, laid, error)) return std::nullopt;
  // The order follows the fields of AppendedLibrary: tables, data, directory. Tags and closing
  // offsets are not included.
  return AppendedLibrary{Tables(spec, laid.starts), laid.stream, laid.directory};
}

std::string DiskIdText(const LibrarySpec& spec, unsigned volume) {
  // Volume 0 wraps to a huge index, so at() throws for it as it does for a number past the last
  // volume.
  return spec.libraryName + "\r\n" + spec.seriesName + "\r\n" + spec.volumes.at(volume - 1).name + "\r\n";
}

}  // namespace kit

// The distribution library's byte layout, shared by the engine's reader and the kit's writer.
//
// A stand-alone library (NAME.PVL) and volume 1 of a set (NAME.001) hold the member data, the
// counted tag "[PVM]" at DirectoryOffset, 47-byte member entries up to HeaderOffset, the header
// with its tables, and a 12-byte trailer: u32 HeaderOffset, u32 reserved, u32 DirectoryOffset.
// Volumes 2 and later hold member data only. A library appended to a container is located by the
// container trailer instead and has no trailer of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace meridune::pvl {

inline constexpr std::string_view DirectoryTag = "[PVM]";  // counted: 6 bytes
inline constexpr std::uint32_t TagSize = 6;
inline constexpr std::uint32_t EntrySize = 47;
inline constexpr std::uint32_t HeaderSize = 263;
inline constexpr std::uint32_t ReservedAfterHeader = 107;
inline constexpr std::uint32_t DestinationSize = 88;
inline constexpr std::uint32_t VolumeRecordSize = 117;
inline constexpr std::uint32_t TrailerSize = 12;
inline constexpr std::uint32_t NameFieldSize = 13;
inline constexpr std::uint8_t EntryMark = 26;

// Method bits; with several method bits set, stored wins over method 11 and 11 over 10.
inline constexpr std::uint8_t MethodStored = 0x08;
inline constexpr std::uint8_t Method11 = 0x10;
inline constexpr std::uint8_t Method10 = 0x20;
inline constexpr std::uint8_t CrcValid = 0x40;

// Queue flags of an entry (DefaultQueueFlags in the file, QueueFlags at run time).
inline constexpr std::uint8_t QueueIfNewer = 0x01;
inline constexpr std::uint8_t QueueNoReplace = 0x04;
inline constexpr std::uint8_t QueueInquire = 0x80;

// Destination values: 0 the installation directory, 1..DestinationCount a destination record;
// at run time 0x8000 + k names the k-th "to" text of the queue.
inline constexpr std::uint16_t ToDestinationBase = 0x8000;

// The member fields as the accessors number them, and where each lies in an entry.
enum MemberField : std::uint8_t {
  FieldMark = 0,
  FieldOffset = 1,
  FieldMethod = 2,
  FieldName = 3,
  FieldAttributes = 4,
  FieldStoredSize = 5,
  FieldDate = 6,
  FieldTime = 7,
  FieldCrc = 8,
  FieldReservedA = 9,
  FieldStartVolume = 10,
  FieldReservedB = 11,
  FieldExpandedSize = 12,
  FieldGroups = 13,
  FieldRequiredGroups = 14,
  FieldDestination = 15,
  FieldDefaultQueueFlags = 16,
  FieldQueueFlags = 17,
};
inline constexpr std::uint8_t FieldOffsets[18] = {0, 1, 5, 6, 19, 20, 24, 26, 28, 30, 31, 32, 33, 37, 40, 43, 45, 46};

// Library header fields: offset, and the longest text a counted field holds.
inline constexpr std::size_t HeaderLibraryName = 0, LibraryNameLimit = 79;
inline constexpr std::size_t HeaderSeriesName = 81, SeriesNameLimit = 80;
inline constexpr std::size_t HeaderUseDiskId = 243;
inline constexpr std::size_t HeaderDriveRequirement = 244;
inline constexpr std::size_t HeaderDefaultDirectory = 249, DefaultDirectoryLimit = 12;
inline constexpr std::uint8_t DriveMustBeFixed = 3;

inline constexpr std::size_t DestinationTextLimit = 86;

inline constexpr std::size_t VolumeNameAt = 0, VolumeNameLimit = 80;
inline constexpr std::size_t VolumeLabelAt = 83, VolumeLabelLimit = 11;
inline constexpr std::size_t VolumeStartAt = 109;

}  // namespace meridune::pvl

// The container trailer and the embedded script section: the bytes that close meridune's
// executable (or a prepared container) and locate its language module, script and library.
// The kit writes these; the engine reads them.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#ifndef MERIDUNE_EMBEDDED_SCRIPT_KEY
#error "The build defines MERIDUNE_EMBEDDED_SCRIPT_KEY"
#endif

namespace meridune {

// The byte every embedded script byte is combined with by XOR. The build sets it once for the
// engine and the kit alike (CMake cache variable MERIDUNE_EMBEDDED_SCRIPT_KEY).
inline constexpr std::uint8_t EmbeddedScriptKey = MERIDUNE_EMBEDDED_SCRIPT_KEY;

inline constexpr std::string_view TrailerMarker = "934730434875";
inline constexpr std::uint32_t TrailerSize = 48;
inline constexpr std::uint32_t TrailerMarkerOffset = 20;  // within the trailer
inline constexpr std::uint32_t TrailerSearchSize = 2048;  // the tail of the file searched
inline constexpr std::string_view ScriptSectionTag = "[SCRIPT]";  // counted: 9 bytes in all
inline constexpr std::string_view LibraryDataTag = "[PVL]";       // counted: 6 bytes
inline constexpr std::string_view LibraryDirectoryTag = "[PVM]";  // counted: 6 bytes
inline constexpr std::string_view UnboundModulePrefix = "[IML";

struct ContainerTrailer {
  std::uint32_t Start = 0;  // file offset of the trailer's first byte
  std::uint32_t LanguageModuleOffset = 0;
  std::string LanguageModuleLabel;  // the counted text's characters
  std::uint32_t ScriptOffset = 0;
  std::uint32_t LibraryHeaderOffset = 0;
  std::uint32_t LibraryDataOffset = 0;
  std::uint32_t LibraryDirectoryOffset = 0;
};

// Finds the trailer in `tail`, the last bytes of a file of fileSize bytes: the occurrence of the
// marker nearest the end whose whole 48-byte record lies inside the file. False when there is none.
bool FindContainerTrailer(std::span<const std::uint8_t> tail, std::uint32_t fileSize,
                          ContainerTrailer& trailer);

// Offsets that point outside the file or contradict each other make a damaged container.
bool TrailerOffsetsValid(const ContainerTrailer& trailer);

}  // namespace meridune

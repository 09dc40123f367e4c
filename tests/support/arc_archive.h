// Archives of the ARC family, whose "Crushed" (0x0A) and "Distilled" (0x0B) members are the same
// bitstreams as methods 10 and 11: tests hand the kit's streams to another decoder, unar.
//
//   if (!UnarInstalled()) GTEST_SKIP();
//   std::vector<Bytes> got = UnarExtracts(0x0B, originals, [](const Bytes& b) { return Pack(b); });
#pragma once
#include <cstdint>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "meridune/common/byte_order.h"
#include "meridune/common/crc16.h"

inline void AppendArcMember(std::vector<uint8_t>& archive, const std::string& name, uint8_t method,
                            const std::vector<uint8_t>& stored, const std::vector<uint8_t>& original) {
  archive.push_back(0x1A);
  archive.push_back(method);
  std::string field = name;
  field.resize(13, '\0');
  archive.insert(archive.end(), field.begin(), field.end());
  meridune::AppendU32(archive, static_cast<uint32_t>(stored.size()));
  meridune::AppendU16(archive, 0x5A21);  // 1 January 2025
  meridune::AppendU16(archive, 0x6000);  // 12:00
  meridune::AppendU16(archive, meridune::UpdateCrc16(0, original));
  meridune::AppendU32(archive, static_cast<uint32_t>(original.size()));
  archive.insert(archive.end(), stored.begin(), stored.end());
}

inline void EndArcArchive(std::vector<uint8_t>& archive) {
  archive.push_back(0x1A);
  archive.push_back(0x00);
}

inline std::vector<uint8_t> ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteHostFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool UnarInstalled() { return std::system("command -v unar >/dev/null 2>&1") == 0; }

// Puts each original into one archive as a member of `method`, packed by `pack`, and returns what
// unar extracts for each (nothing for a member it does not write).
inline std::vector<std::vector<uint8_t>> UnarExtracts(
    uint8_t method, const std::vector<std::vector<uint8_t>>& originals,
    const std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)>& pack) {
  const auto dir = std::filesystem::temp_directory_path() / ("brim-unar-" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "out");
  std::vector<uint8_t> archive;
  // unar recognises an archive by a first member that is stored.
  const std::vector<uint8_t> first = {'s', 't', 'o', 'r', 'e', 'd'};
  AppendArcMember(archive, "FIRST.TXT", 2, first, first);
  for (size_t i = 0; i < originals.size(); ++i) {
    AppendArcMember(archive, "M" + std::to_string(i) + ".BIN", method, pack(originals[i]), originals[i]);
  }
  EndArcArchive(archive);
  WriteHostFile(dir / "test.arc", archive);
  const std::string command = "unar -q -f -D -o '" + (dir / "out").string() + "' '" +
                              (dir / "test.arc").string() + "' >/dev/null 2>&1";
  // unar now and then dies of a segmentation fault on an archive that it extracts whole on the
  // next try (the same bytes under another name, too): such a death is tried again.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) < 128) break;
  }
  std::vector<std::vector<uint8_t>> extracted(originals.size());
  for (size_t i = 0; i < originals.size(); ++i) {
    extracted[i] = ReadHostFile(dir / "out" / ("M" + std::to_string(i) + ".BIN"));
  }
  std::filesystem::remove_all(dir);
  return extracted;
}

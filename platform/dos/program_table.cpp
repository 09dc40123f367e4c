/*
 * Maps a DOS program path to the host binary that stands in for it and the memory it declares.
 * FindProgramEntry tries the machine's entries by full path, then by file name, then the built-in
 * table; HostPathOf turns a machine entry's command into a host path, and DeclaredMemory looks the
 * same key up in the program_memory settings.
 */
#include "platform/dos/program_table.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/machine/machine.h"

namespace pc::dos {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 4> kDefaultPrograms = {{
    {"BOOTMEND.EXE", "bootmend"},
    {"MENUGRAF.EXE", "menugraft"},  // a DOS name holds eight letters
    {"SLOTMEND.EXE", "slotmend"},
    {"COMMAND.COM", kCommandProcessorBinary},
}};

std::string_view FileNameOf(std::string_view path) {
  // Cuts at a colon too, so both C:\DIR\A.EXE and C:A.EXE give A.EXE.
  size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool IsPathKey(std::string_view key) {
  return key.find('\\') != std::string_view::npos || key.find(':') != std::string_view::npos;
}

// The key's full path, or "" when it names no valid path.
std::string FullPathOfKey(std::string_view key) {
  DosPath path;
  if (ParseDosPath(key, path) != 0) return "";
  return DosPathText(path);
}

std::string HostPathOf(const std::string& command) {
  namespace fs = std::filesystem;
  if (command.find('/') == std::string::npos) return HostBinaryFolder() + command;
  fs::path p(command);
  if (p.is_absolute()) return command;
  const std::string& file = machine::Machine().file;
  // A relative command with a slash starts from the machine file's folder, or from the current one
  // when there is no such file.
  fs::path base = file.empty() ? fs::current_path() : fs::path(file).parent_path();
  return (base / p).lexically_normal().string();
}

uint32_t DeclaredMemory(std::string_view key) {
  for (const machine::RawSetting& s : machine::Machine().settings) {
    if (s.section != "program_memory" || UpperDosName(s.key) != UpperDosName(key)) continue;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(s.value.data(), s.value.data() + s.value.size(), value);
    // A value that is not wholly a number is skipped, and the search goes on to a later entry for
    // the key.
    if (ec == std::errc() && end == s.value.data() + s.value.size()) return value;
  }
  return 0;
}

}  // namespace

std::string HostBinaryFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  return self.parent_path().string() + "/";
}

bool FindProgramEntry(std::string_view fullDosPath, ProgramEntry& entry) {
  const auto& programs = machine::Machine().programs;
  std::string name = UpperDosName(FileNameOf(fullDosPath));
  // Two passes let a full-path entry win over a bare name, whatever their order in the table. The
  // path is compared as it stands, so the caller has to pass it in the form DosPathText gives.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [key, command] : programs) {
      bool match = pass == 0 ? IsPathKey(key) && FullPathOfKey(key) == fullDosPath
                             : !IsPathKey(key) && UpperDosName(key) == name;
      if (!match) continue;
      entry.hostPath = HostPathOf(command);
      entry.memoryParagraphs = DeclaredMemory(key);
      return true;
    }
  }
  for (const auto& [key, binary] : kDefaultPrograms) {
    if (name != key) continue;
    entry.hostPath = HostBinaryFolder() + binary;
    entry.memoryParagraphs = 0;
    return true;
  }
  return false;
}

}  // namespace pc::dos

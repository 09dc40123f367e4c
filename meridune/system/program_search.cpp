#include "meridune/system/program_search.h"

#include "meridune/common/script_text.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"

namespace meridune {

namespace {

constexpr std::size_t kPathListLimit = 255;

struct SplitPath {
  std::string_view Place;  // drive and directory, up to the last '\', '/' or ':'
  std::string_view Name;   // without the extension
  std::string_view Extension;  // with its dot; empty when there is none
};

SplitPath Split(std::string_view path) {
  std::size_t cut = path.find_last_of("\\/:");
  SplitPath s;
  s.Place = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
  std::string_view file = path.substr(s.Place.size());
  std::size_t dot = file.find('.');
  s.Name = file.substr(0, dot);
  if (dot != std::string_view::npos) s.Extension = file.substr(dot);
  return s;
}

// The program itself, when it is one: as given with an extension, else with .COM or .EXE.
bool TestProgram(std::string& path, std::string_view extension) {
  if (extension.empty()) return AddComOrExe(path);
  if (!EqualsNoCase(extension, ".COM") && !EqualsNoCase(extension, ".EXE") && !EqualsNoCase(extension, ".BAT"))
    return false;
  return PathMatchesFile(path);
}

std::string Variable(std::string_view name) {
  return pc::dos::ProgramEnvironmentValue(name).value_or("");
}

}  // namespace

bool PathMatchesFile(std::string_view path) {
  pc::dos::FindData found;
  return pc::dos::FindFirst(path, pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrSystem |
                                      pc::dos::kAttrArchive, found) == pc::dos::kOk;
}

bool AddComOrExe(std::string& path) {
  for (const char* extension : {".COM", ".EXE"}) {
    if (PathMatchesFile(path + extension)) {
      path += extension;
      return true;
    }
  }
  return false;
}

bool IsBatchFile(std::string_view path) { return EqualsNoCase(Split(path).Extension, ".BAT"); }

bool FindProgram(std::string& path) {
  if (path.empty()) path = Variable("COMSPEC");
  if (path.empty() || path.size() > kProgramPathLimit) return false;
  // A pattern would match some file, and DOS would be asked to run the pattern.
  if (path.find_first_of("*?") != std::string::npos) return false;
  const SplitPath s = Split(path);
  std::string found = path;
  if (TestProgram(found, s.Extension)) {
    path = found;
    return true;
  }
  // An explicit place is never searched along PATH.
  if (!s.Place.empty()) return false;
  std::string list = Variable("PATH");
  if (list.size() > kPathListLimit) list.resize(kPathListLimit);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string element = list.substr(start, end - start);
    start = end + 1;
    if (element.empty()) continue;
    if (element.back() != '\\' && element.back() != '/') element += '\\';
    std::string candidate = element + std::string(s.Name) + std::string(s.Extension);
    if (candidate.size() > kProgramPathLimit) continue;
    if (TestProgram(candidate, s.Extension)) {
      path = candidate;
      return true;
    }
  }
  return false;
}

std::string GetTempDirectory() {
  std::optional<std::string> value = pc::dos::ProgramEnvironmentValue("TMP");
  if (!value) value = pc::dos::ProgramEnvironmentValue("TEMP");
  if (!value) return "";
  std::string directory = *value;
  if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) directory.pop_back();
  if (directory.size() >= 2 && directory[1] == ':') {
    pc::dos::DiskFreeSpace space;
    const auto drive = static_cast<std::uint8_t>(AsciiUpper(directory[0]) - 'A' + 1);
    if (!IsAsciiLetter(directory[0]) || pc::dos::GetDiskFreeSpace(drive, space) != pc::dos::kOk) return "";
  }
  const SplitPath s = Split(directory);
  if (s.Name.empty() && s.Extension.empty()) {
    // A bare drive, or a value set but empty: its root, or the current drive's.
    if (s.Place.empty() || s.Place.back() == ':') directory += '\\';
    else return "";
  } else {
    std::uint8_t attributes = 0;
    if (pc::dos::GetAttributes(directory, attributes) != pc::dos::kOk) return "";
    if (!(attributes & pc::dos::kAttrDirectory) || (attributes & pc::dos::kAttrReadOnly)) return "";
    directory += '\\';
  }
  return directory;
}

}  // namespace meridune

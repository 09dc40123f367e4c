// The engine's folders are layers: a file may include headers of its own layer and of the layers
// below it, never of one above. The helpers and the kit stand beside the engine and use only
// what the table gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders lowest first; a folder's rank is its place in this list.
const std::vector<std::string> kEngineLayers = {
    "platform",        "meridune/common", "meridune/script",  "meridune/machine",
    "meridune/screen", "meridune/system", "meridune/library", "meridune/engine",
};

// Headers that the kit and the helpers may include besides their own folder and the platform:
// the byte formats they write, the byte order and the CRC.
bool KitMayInclude(const std::string& header) {
  return header.starts_with("platform/") || header.starts_with("meridune/common/") ||
         (header.starts_with("meridune/") && header.ends_with("_format.h"));
}

// Include lines that still run upward, each with why it stays. The list may only shrink: a line
// that no longer runs upward must leave it (the test says so).
struct Exception {
  const char* file;
  const char* header;
  const char* reason;
};
const std::vector<Exception> kExceptions = {
};

int RankOf(const std::string& path) {
  for (std::size_t i = kEngineLayers.size(); i-- > 0;)
    if (path.starts_with(kEngineLayers[i] + "/")) return static_cast<int>(i);
  return -1;
}

// A helper's folder (tools/NAME) or the kit.
std::string FolderOf(const std::string& path) {
  std::size_t end = path.find('/');
  if (path.starts_with("tools/")) end = path.find('/', end + 1);
  return path.substr(0, end);
}

struct UpwardInclude {
  std::string file, header;
  bool operator<(const UpwardInclude& o) const { return std::tie(file, header) < std::tie(o.file, o.header); }
};

// Every include of a project header that the file's place does not allow.
std::set<UpwardInclude> UpwardIncludes() {
  const fs::path root = BRIM_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::set<UpwardInclude> found;
  for (const char* top : {"platform", "meridune", "tools", "kit"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const int rank = RankOf(file);
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, match, include)) continue;
        const std::string header = match[1];
        if (!fs::exists(root / header)) continue;  // a header beside the file or of the build
        bool allowed = false;
        if (rank >= 0) {
          const int target = RankOf(header);
          allowed = target >= 0 && target <= rank;
        } else {
          allowed = header.starts_with(FolderOf(file) + "/") || KitMayInclude(header);
        }
        if (!allowed) found.insert({file, header});
      }
    }
  }
  return found;
}

TEST(Layers, NoFileIncludesAHeaderOfAHigherLayer) {
  std::set<UpwardInclude> excepted;
  for (const Exception& e : kExceptions) excepted.insert({e.file, e.header});
  const std::set<UpwardInclude> found = UpwardIncludes();
  for (const UpwardInclude& u : found)
    if (!excepted.contains(u)) ADD_FAILURE() << u.file << " includes " << u.header << ", a higher layer";
  for (const UpwardInclude& e : excepted)
    if (!found.contains(e)) ADD_FAILURE() << e.file << " no longer includes " << e.header << ": drop its exception";
}

TEST(Layers, TheCoreHasNoException) {
  for (const Exception& e : kExceptions)
    EXPECT_FALSE(std::string(e.file).starts_with("meridune/script/")) << e.file << " (" << e.reason << ")";
}

}  // namespace

// A machine in a temporary folder, made from a tree of drive folders (c/, d/ ...), on which the
// built bootmend runs as DOS would start it.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bootmend::test {

struct RunResult {
  int exitCode = -1;
  std::string console;
};

inline std::string UpperName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// "C/DOS/FORMAT.COM": a drive folder and 8.3 names below it.
inline bool IsDosPath(const std::string& path) {
  size_t start = 0;
  bool drive = true;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (drive) {
      if (part.size() != 1) return false;
      drive = false;
    } else {
      const size_t dot = part.find('.');
      const size_t base = dot == std::string::npos ? part.size() : dot;
      const size_t ext = dot == std::string::npos ? 0 : part.size() - dot - 1;
      if (base == 0 || base > 8 || ext > 3 || part.find('.', base + 1) != std::string::npos) {
        return false;
      }
    }
    start = end + 1;
  }
  return true;
}

class TempMachine {
 public:
  explicit TempMachine(const std::filesystem::path& drives) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bootmend-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    if (std::filesystem::exists(drives)) {
      std::filesystem::copy(drives, root_, std::filesystem::copy_options::recursive);
    }
    std::filesystem::create_directories(root_ / "c");
  }
  ~TempMachine() { std::filesystem::remove_all(root_); }
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  // bootmend with these arguments; its console output and exit code.
  RunResult Run(const std::vector<std::string>& args) const {
    std::vector<std::string> words{std::string(BRIM_BIN_DIR) + "/bootmend", "--screen", "none"};
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      if (!entry.is_directory() || entry.path().filename().string().size() != 1) continue;
      words.push_back("--drive");
      words.push_back(UpperName(entry.path().filename().string()) + "=" + entry.path().string());
    }
    words.push_back("--");
    words.push_back("C:\\BOOTMEND.EXE");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    RunResult result;
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.console.append(buffer, n);
    close(out[0]);
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace bootmend::test

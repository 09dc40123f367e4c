// Our side of the reference test: applies a settings table to a settings file as the emulated
// PC's profile service does (ours apply FILE TABLE), and prints a file's settings in a form that
// ignores layout (ours parse FILE), so that files written by different services can be compared.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/windows/profile_text.h"

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

int Apply(const char* file, const char* table) {
  std::string text = ReadFile(file);
  std::istringstream lines(ReadFile(table));
  std::string line;
  while (std::getline(lines, line)) {
    size_t first = line.find('\t');
    size_t second = first == line.npos ? line.npos : line.find('\t', first + 1);
    if (second == line.npos) continue;
    if (!pc::windows::SetProfileString(text, line.substr(0, first),
                                       line.substr(first + 1, second - first - 1),
                                       line.substr(second + 1)))
      return 1;
  }
  std::ofstream(file, std::ios::binary) << text;
  return 0;
}

// One line per setting, section lines as "[name]", blank lines dropped, blanks around names,
// values and "=" trimmed.
int Parse(const char* file) {
  std::istringstream lines(ReadFile(file));
  std::string raw;
  while (std::getline(lines, raw)) {
    std::string_view line = Trim(raw);
    if (line.empty()) continue;
    size_t close = line.find(']');
    if (line.front() == '[' && close != line.npos) {
      std::cout << "[" << Trim(line.substr(1, close - 1)) << "]\n";
      continue;
    }
    size_t equals = line.find('=');
    if (equals == line.npos)
      std::cout << line << "\n";
    else
      std::cout << Trim(line.substr(0, equals)) << "=" << Trim(line.substr(equals + 1)) << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "apply") return Apply(argv[2], argv[3]);
  if (argc == 3 && std::string_view(argv[1]) == "parse") return Parse(argv[2]);
  std::cerr << "usage: ours apply FILE TABLE | ours parse FILE\n";
  return 2;
}

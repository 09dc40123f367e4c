#include "tests/menutable/menu_machine.h"

#include <ctime>

namespace menutable_test {

std::filesystem::path MenuMachine::Host(char drive, const std::string& path) const {
  std::string relative = path;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return root_ / std::string(1, static_cast<char>(std::tolower(drive))) / relative;
}

void MenuMachine::Put(char drive, const std::string& path, const std::vector<uint8_t>& bytes) const {
  const auto host = Host(drive, path);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void MenuMachine::Put(char drive, const std::string& path, const std::string& text) const {
  Put(drive, path, std::vector<uint8_t>(text.begin(), text.end()));
}

void MenuMachine::MakeDirectory(char drive, const std::string& path) const {
  std::filesystem::create_directories(Host(drive, path));
}

std::vector<uint8_t> MenuMachine::Get(char drive, const std::string& path) const {
  std::ifstream in(Host(drive, path), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void MenuMachine::SetDate(char drive, const std::string& path, int year, int month, int day) const {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  const auto when = std::chrono::system_clock::from_time_t(timegm(&tm));
  std::filesystem::last_write_time(
      Host(drive, path), std::chrono::clock_cast<std::filesystem::file_time_type::clock>(when));
}

}  // namespace menutable_test

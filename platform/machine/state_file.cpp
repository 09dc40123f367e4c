// The machine state file: one "key=value" per line, written whole and renamed into place so a
// reader never sees half of it.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/machine/machine.h"

namespace pc::machine {
namespace {

char Letter(int i) { return static_cast<char>('A' + i); }

// Accepts one letter in either case: "c" gives 2, while "C:" or a digit gives -1, which callers
// test before indexing.
int LetterIndex(std::string_view s) {
  if (s.size() != 1) return -1;
  int i = std::toupper(static_cast<unsigned char>(s[0])) - 'A';
  return i >= 0 && i < 26 ? i : -1;
}

}  // namespace

bool SaveMachineState(const std::string& path, std::string& error) {
  const MachineConfig& m = Machine();
  const MachineState& s = State();
  std::ostringstream out;
  out << "machine=" << m.file << "\n";
  for (const auto& w : m.driveWords) out << "drive=" << w << "\n";
  out << "current_drive=" << Letter(s.currentDrive) << "\n";
  for (int i = 0; i < 26; ++i) {
    if (!m.drives[i]) continue;
    if (!s.currentDirectory[i].empty()) {
      out << "directory." << Letter(i) << "=" << s.currentDirectory[i] << "\n";
    }
    // The file counts disks from 1, the state from 0, so index 0 is written as 1 and -1 as 0;
    // LoadMachineState takes the 1 off again.
    out << "disk." << Letter(i) << "=" << s.diskIndex[i] + 1 << "\n";
    if (s.unitOwner[i] != i) out << "owner." << Letter(i) << "=" << Letter(s.unitOwner[i]) << "\n";
  }
  if (!s.clock.empty()) out << "clock=" << s.clock << "\n";
  std::string temp = path + ".new";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << out.str();
    // Closing before the test lets a failed final flush show in the stream state; without it a
    // full disk could pass for success.
    f.close();
    if (!f) {
      error = "cannot write the machine state " + temp;
      std::remove(temp.c_str());
      return false;
    }
  }
  // Until this succeeds the old file at path is untouched, and a failure removes only the
  // temporary one.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write the machine state " + path;
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool LoadMachineState(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read the machine state " + path;
    return false;
  }
  std::string file;
  std::vector<std::string> words;
  // Held back until the machine is settled, because most of these entries are checked against its
  // drives; they may therefore stand before or after the machine and drive lines.
  std::vector<std::pair<std::string, std::string>> rest;
  std::string line;
  while (std::getline(f, line)) {
    // Only the first '=' splits, so a value may hold more of them. Lines without one are skipped.
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "machine") file = value;
    else if (key == "drive") words.push_back(value);
    else rest.emplace_back(key, value);
  }
  // Rebuild the machine only when it is not the one in use already.
  if (Machine().file != file || Machine().driveWords != words) {
    if (file.empty()) {
      UseDefaultMachine();
    } else if (!LoadMachineFile(file, error)) {
      return false;
    }
    for (const auto& w : words) {
      if (!AddDriveWord(w, error)) return false;
    }
  }
  MachineState& s = State();
  const MachineConfig& m = Machine();
  for (const auto& [key, value] : rest) {
    if (key == "clock") {
      s.clock = value;
    } else if (key == "current_drive") {
      int i = LetterIndex(value);
      // A letter that names no drive of this machine is dropped without an error, and the current
      // drive stays as it was.
      if (i >= 0 && m.drives[i]) s.currentDrive = static_cast<uint8_t>(i);
    } else if (key.rfind("directory.", 0) == 0) {
      int i = LetterIndex(std::string_view(key).substr(10));
      if (i >= 0) s.currentDirectory[i] = value;
    } else if (key.rfind("owner.", 0) == 0) {
      int i = LetterIndex(std::string_view(key).substr(6));
      int o = LetterIndex(value);
      if (i >= 0 && o >= 0 && m.drives[o]) s.unitOwner[i] = static_cast<uint8_t>(o);
    } else if (key.rfind("disk.", 0) == 0) {
      int i = LetterIndex(std::string_view(key).substr(5));
      int n = std::atoi(value.c_str()) - 1;
      // With three disks, "3" becomes index 2 and passes, while "4" becomes 3 and is dropped. "0"
      // becomes -1 and passes.
      if (i >= 0 && m.drives[i] && n >= -1 && n < static_cast<int>(m.drives[i]->disks.size())) {
        s.diskIndex[i] = n;
      }
    }
  }
  return true;
}

}  // namespace pc::machine

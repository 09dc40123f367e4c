/*
 * Splits DOS path text into a drive number and a list of upper-case components, and joins such a
 * list back into text. ParseDosPath picks a starting directory, then walks the text one component
 * at a time, pushing and popping names, while the checkers above it tell legal 8.3 names and
 * devices apart. The current drive and directories are read from the machine state and left
 * unchanged. No host file is looked at, so a parsed path may name something that does not exist.
 */
#include "platform/dos/dos_path.h"

#include <array>

#include "platform/dos/ascii_text.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

namespace pc::dos {
namespace {

bool IsNameChar(unsigned char c) {
  if (c >= 0x80) return true;
  if (std::isalnum(c)) return true;
  static constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~";
  return kPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

// An empty field passes, which lets "README." through with its empty extension; the caller has to
// refuse an empty base itself.
bool IsField(std::string_view s, size_t max, bool wildcards) {
  if (s.size() > max) return false;
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (IsNameChar(c)) continue;
    if (wildcards && (c == '*' || c == '?')) continue;
    return false;
  }
  return true;
}

}  // namespace

bool IsValidDosName(std::string_view name, bool wildcards) {
  auto dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  // This also refuses "." and "..", whose base is empty, so neither can pass as an ordinary name.
  if (base.empty()) return false;
  if (ext.find('.') != std::string_view::npos) return false;
  return IsField(base, 8, wildcards) && IsField(ext, 3, wildcards);
}

std::string UpperDosName(std::string_view name) { return UpperCase(name); }

std::string CanonicalDosName(std::string_view name) {
  std::string out = UpperDosName(name);
  if (!out.empty() && out.back() == '.') out.pop_back();  // "README." is README
  return out;
}

Device DeviceOf(std::string_view component) {
  if (!component.empty() && component.back() == ':') component.remove_suffix(1);
  if (component.find(':') != std::string_view::npos) return Device::kNone;
  // Only the part before the first dot counts, so "nul.txt" is the NUL device just as "NUL" is.
  std::string_view base = component.substr(0, component.find('.'));
  std::string up = UpperDosName(base);
  static constexpr std::array<std::pair<std::string_view, Device>, 12> kDevices = {{
      {"NUL", Device::kNul}, {"CON", Device::kCon}, {"PRN", Device::kPrn}, {"AUX", Device::kAux},
      {"COM1", Device::kCom}, {"COM2", Device::kCom}, {"COM3", Device::kCom},
      {"COM4", Device::kCom}, {"LPT1", Device::kLpt}, {"LPT2", Device::kLpt},
      {"LPT3", Device::kLpt}, {"CLOCK$", Device::kClock}}};
  if (up.empty()) return Device::kNone;
  for (const auto& [name, device] : kDevices) {
    if (name == up) return device;
  }
  return Device::kNone;
}

// With GAMES\OLD current on C:, "C:..\new\save.dat" starts from GAMES, OLD; ".." drops OLD, and
// the result is GAMES, NEW, SAVE.DAT. Returns 0 on success; after an error `path` may be partly
// filled and should not be used.
uint16_t ParseDosPath(std::string_view text, DosPath& path, bool wildcards) {
  path = DosPath{};
  text = text.substr(0, text.find('\0'));
  if (text.empty() || text.size() > kMaxPathText) return kPathNotFound;
  const auto& state = pc::machine::State();
  path.drive = state.currentDrive;
  if (text.size() >= 2 && text[1] == ':') {
    auto c = static_cast<unsigned char>(text[0]);
    if (!std::isalpha(c)) return kPathNotFound;
    path.drive = static_cast<uint8_t>(std::toupper(c) - 'A');
    text.remove_prefix(2);
  }
  bool absolute = !text.empty() && (text[0] == '\\' || text[0] == '/');
  if (absolute) text.remove_prefix(1);
  // "C:FOO" has a drive but no leading separator, so it is relative to the current directory of
  // C:, whichever drive is current.
  if (!absolute) {
    // The current directory as the state holds it; a damaged one counts as the root.
    DosPath current;
    std::string cwd = state.currentDirectory[path.drive];
    if (!cwd.empty()) {
      std::string_view rest = cwd;
      bool ok = true;
      while (!rest.empty() && ok) {
        auto sep = rest.find('\\');
        std::string_view part = rest.substr(0, sep);
        // The stored text gets the same checks as typed names, since its parts go into the result
        // too. One bad part, ".." included, drops the whole directory rather than keeping the
        // parts before it.
        ok = IsValidDosName(part) && DeviceOf(part) == Device::kNone;
        current.parts.push_back(UpperDosName(part));
        rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
      }
      if (ok) path.parts = std::move(current.parts);
    }
  }
  if (text.empty()) return 0;  // "C:", "C:\" or "\": a directory itself
  while (true) {
    auto sep = text.find_first_of("\\/");
    std::string_view part = text.substr(0, sep);
    bool last = sep == std::string_view::npos;
    // The error depends on position: in "A+\B" the bad name is a directory, giving kPathNotFound,
    // while in "A\B+" it is the last name, giving kFileNotFound.
    uint16_t bad = last ? kFileNotFound : kPathNotFound;
    if (part == ".") {
      // stays
    } else if (part == "..") {
      if (path.parts.empty()) return kPathNotFound;  // nothing lies above a root
      path.parts.pop_back();
    } else if (part.empty()) {
      return kPathNotFound;  // "\\" inside a path, or a trailing separator
    } else {
      // "NUL:" and "CON:" name devices, with the colon.
      bool colon = part.back() == ':';
      std::string_view name = colon ? part.substr(0, part.size() - 1) : part;
      if (name.find(':') != std::string_view::npos) return bad;
      Device device = DeviceOf(name);
      if (device != Device::kNone) {
        // A device ends the path: "NUL\X" fails, while "\DIR\con.txt" gives DIR, CON.TXT with the
        // device set to kCon.
        if (!last) return kPathNotFound;
        path.device = device;
        path.parts.push_back(UpperDosName(name));
        return 0;
      }
      // A colon left on a name that is no device is an error, and wildcards count only in the last
      // component, so "A*\B" fails even when they are allowed.
      if (colon || !IsValidDosName(name, wildcards && last)) return bad;
      path.parts.push_back(CanonicalDosName(name));
    }
    if (last) break;
    text.remove_prefix(sep + 1);
    if (text.empty()) return kPathNotFound;  // trailing separator
  }
  return 0;
}

// A `count` one below the size gives the parent directory: A, B, C with 2 gives "A\B". A larger
// count takes all parts, and an empty list gives empty text.
std::string JoinParts(const std::vector<std::string>& parts, size_t count) {
  std::string out;
  for (size_t i = 0; i < parts.size() && i < count; ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

// The root comes out as "C:\", with its backslash; deeper paths have none at the end.
std::string DosPathText(const DosPath& path) {
  std::string out(1, static_cast<char>('A' + path.drive));
  out += ":\\";
  out += JoinParts(path.parts);
  return out;
}

}  // namespace pc::dos

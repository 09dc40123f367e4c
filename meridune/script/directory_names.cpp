/*
 * Judges by spelling alone whether a text can be a DOS path or directory name; the disk is not
 * consulted. The looser tests lead to the strict one: a directory name is tried as a full path,
 * then as a name below a root, and the strict test cuts the path at its backslashes and checks
 * each component.
 */
#include "meridune/script/directory_names.h"

#include <string>

#include "meridune/common/script_text.h"

namespace meridune {

namespace {

constexpr std::string_view RefusedInNames = "*+=[]\":;?/,<>| ";
constexpr std::size_t ComponentLimit = 12;

bool IsWellFormedComponent(std::string_view name) {
  if (name.empty() || name.size() > ComponentLimit || name[0] == '.') return false;
  if (name.find_first_of(RefusedInNames) != std::string_view::npos) return false;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() <= 8;
  // "README.TXT" has its dot at 6 and 10 - 6 - 1 = 3 characters after it. A closing dot passes,
  // with an extension of length 0.
  return dot <= 8 && name.find('.', dot + 1) == std::string_view::npos && name.size() - dot - 1 <= 3;
}

}  // namespace

bool IsValidDirectoryName(std::string_view path) {
  if (path.empty() || IsValidPathName(path)) return true;
  // A relative name is checked as if it stood below a root.
  if (path[0] == '\\') path.remove_prefix(1);
  return IsWellFormedPath("A:\\" + std::string(path));
}

bool IsValidPathName(std::string_view path) {
  const bool bareRoot = path.size() == 3 && IsAsciiLetter(path[0]) && path.substr(1) == ":\\";
  return bareRoot || IsWellFormedPath(path);
}

bool IsWellFormedPath(std::string_view path) {
  if (path.size() < 4 || !IsAsciiLetter(path[0]) || path[1] != ':' || path[2] != '\\') return false;
  std::string_view rest = path.substr(3);
  // Only one is dropped: "C:\A\\" still ends in an empty component and is refused.
  if (rest.back() == '\\') rest.remove_suffix(1);
  while (true) {
    const std::size_t cut = rest.find('\\');
    if (!IsWellFormedComponent(rest.substr(0, cut))) return false;
    if (cut == std::string_view::npos) return true;
    rest.remove_prefix(cut + 1);
  }
}

}  // namespace meridune

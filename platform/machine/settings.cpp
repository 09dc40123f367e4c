/*
 * Keeps settings as text in one process-wide map under "section.key"; a later write replaces an
 * earlier one, and reads hand out copies.
 */
#include "platform/machine/settings.h"

#include <map>

namespace pc::machine {
namespace {
// Built on first use, so a static initialiser elsewhere can already call it.
std::map<std::string, std::string, std::less<>>& Table() {
  static std::map<std::string, std::string, std::less<>> table;
  return table;
}
std::string KeyOf(std::string_view section, std::string_view key) {
  std::string k(section);
  k += '.';
  k += key;
  return k;
}
}  // namespace

std::optional<std::string> Setting(std::string_view section, std::string_view key) {
  auto it = Table().find(KeyOf(section, key));
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

void OverrideSetting(std::string_view section, std::string_view key, std::string_view value) {
  Table()[KeyOf(section, key)] = std::string(value);
}

void ClearSettings() { Table().clear(); }

}  // namespace pc::machine

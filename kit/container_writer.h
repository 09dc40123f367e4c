// Builds containers as meridune reads them: leading bytes (the program image), the language
// module, an optional embedded script, an optional appended library, and the 48-byte trailer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct AppendedLibrary {
  std::vector<std::uint8_t> tables;     // the library header and its tables, behind the directory
  std::vector<std::uint8_t> data;       // what follows the counted "[PVL]"
  std::vector<std::uint8_t> directory;  // what follows the counted "[PVM]"
};

struct ContainerParts {
  std::vector<std::uint8_t> leading;
  std::vector<std::uint8_t> languageModule;
  std::string moduleLabel = "[ENGLISH.LRM ]";  // a label beginning with "[IML" marks no module bound
  std::optional<std::string> script;           // embedded, XORed with the embedded-script key
  std::optional<AppendedLibrary> library;
};

std::vector<std::uint8_t> BuildContainer(const ContainerParts& parts);

// The engine ends a script's lines at CR: the number of the first line that ends with LF alone,
// 0 when there is none.
std::size_t FirstLoneLineFeed(std::string_view script);

}  // namespace kit

// Writes language modules: the header, the message index and the text packed with method 11. The
// damage switches make the broken modules that tests feed to the loader.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct LanguageModuleSource {
  std::string languageName = "English";
  std::string productLine = "MERIDUNE Multilingual";
  std::vector<std::vector<std::string>> messages;  // message n: its stored lines
};

struct ModuleDamage {
  bool badTag = false;          // "[lrm]"
  bool shortIndex = false;      // the file ends inside the index
  bool flippedByte = false;     // one packed byte inverted
  bool noEndSymbol = false;     // the stream runs out instead of ending
  bool wrongCrc = false;        // TextCrc off by one bit
  bool overLongOutput = false;  // the stream yields more than TextSize + 20 bytes
};

// Empty, with error set, when a line is longer than 255 characters, a name too long for its
// field, or the text too large for a module.
std::vector<uint8_t> WriteLanguageModule(const LanguageModuleSource& source, std::string& error,
                                         const ModuleDamage& damage = {});

}  // namespace kit

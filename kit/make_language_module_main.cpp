// make_language_module CATALOGUE OUTPUT: packs a message catalogue source into a language module.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kit/language_module_writer.h"
#include "kit/message_catalogue.h"

// Parses, orders and packs in turn, with the first error ending the chain. Returns 2 for a wrong
// call and 1 for a failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_language_module CATALOGUE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_language_module: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  const kit::Catalogue catalogue = kit::ParseCatalogue(source.str());
  std::string error = catalogue.error;
  // No value means a parse error, or a number that is missing or given twice.
  auto messages = error.empty() ? kit::NumberedMessages(catalogue, error) : std::nullopt;
  std::vector<uint8_t> module;
  if (messages) {
    // Language name and product line keep their defaults; only the messages come from the
    // catalogue.
    kit::LanguageModuleSource module_source;
    module_source.messages = std::move(*messages);
    module = kit::WriteLanguageModule(module_source, error);
  }
  // A finished module has at least its header, so empty means failure.
  if (module.empty()) {
    std::fprintf(stderr, "make_language_module: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Truncates the old output only after the module has been built.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
  if (!out) {
    std::fprintf(stderr, "make_language_module: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

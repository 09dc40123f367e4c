// mkcontainer OUT --module FILE [--label TEXT] [--script FILE] [--leading FILE]
// Writes a container that meridune can start from.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "kit/container_writer.h"

namespace {

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: mkcontainer OUT --module FILE [--label TEXT] [--script FILE] [--leading FILE]\n";
    return 2;
  }
  kit::ContainerParts parts;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string option = argv[i], value = argv[i + 1];
    std::vector<std::uint8_t> bytes;
    if (option == "--label") {
      parts.moduleLabel = value;
      continue;
    }
    if (!ReadWhole(value, bytes)) {
      std::cerr << "mkcontainer: cannot read " << value << "\n";
      return 1;
    }
    if (option == "--module") parts.languageModule = bytes;
    else if (option == "--script") parts.script = std::string(bytes.begin(), bytes.end());
    else if (option == "--leading") parts.leading = bytes;
    else {
      std::cerr << "mkcontainer: unknown option " << option << "\n";
      return 2;
    }
  }
  std::vector<std::uint8_t> container = kit::BuildContainer(parts);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(container.data()), static_cast<std::streamsize>(container.size()));
  if (!out) {
    std::cerr << "mkcontainer: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}

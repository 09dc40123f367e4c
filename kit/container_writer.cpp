#include "kit/container_writer.h"

#include "meridune/common/byte_order.h"
#include "meridune/script/container_format.h"

namespace kit {

namespace {

void AppendCounted(std::vector<std::uint8_t>& out, std::string_view text) {
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

std::uint32_t Here(const std::vector<std::uint8_t>& out) { return static_cast<std::uint32_t>(out.size()); }

}  // namespace

std::vector<std::uint8_t> BuildContainer(const ContainerParts& parts) {
  using namespace meridune;
  std::vector<std::uint8_t> out = parts.leading;
  // Offset 0 means "none" in the trailer, so no section may start there: a container without a
  // program image still begins with the two bytes that open every DOS executable.
  if (out.empty()) out = {'M', 'Z'};
  const std::uint32_t moduleOffset = Here(out);
  out.insert(out.end(), parts.languageModule.begin(), parts.languageModule.end());

  // The script section runs up to "[PVL]"; the library's header and tables follow its directory.
  std::uint32_t headerOffset = 0, dataOffset = 0, directoryOffset = 0, scriptOffset = 0;
  if (parts.script) {
    scriptOffset = Here(out);
    AppendCounted(out, ScriptSectionTag);
    for (char c : *parts.script) out.push_back(static_cast<std::uint8_t>(c) ^ EmbeddedScriptKey);
  }
  if (parts.library) {
    dataOffset = Here(out);
    AppendCounted(out, LibraryDataTag);
    out.insert(out.end(), parts.library->data.begin(), parts.library->data.end());
    directoryOffset = Here(out);
    AppendCounted(out, LibraryDirectoryTag);
    out.insert(out.end(), parts.library->directory.begin(), parts.library->directory.end());
    headerOffset = Here(out);
    out.insert(out.end(), parts.library->tables.begin(), parts.library->tables.end());
  }

  AppendU32(out, moduleOffset);
  std::string label = parts.moduleLabel.substr(0, 14);
  AppendCounted(out, label);
  out.insert(out.end(), 14 - label.size(), ' ');
  AppendCounted(out, TrailerMarker);
  AppendU32(out, scriptOffset);
  AppendU32(out, headerOffset);
  AppendU32(out, dataOffset);
  AppendU32(out, directoryOffset);
  return out;
}

std::size_t FirstLoneLineFeed(std::string_view script) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '\n') continue;
    if (i == 0 || script[i - 1] != '\r') return line;
    ++line;
  }
  return 0;
}

}  // namespace kit

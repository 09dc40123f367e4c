/*
 * Joins the machine's environment pairs into one NUL-separated block and works out the size
 * reserved for it.
 */
#include "platform/dos/master_environment.h"

#include <algorithm>
#include <charconv>

#include "platform/machine/machine.h"
#include "platform/machine/settings.h"

namespace pc::dos {

EnvironmentArea MasterEnvironment() {
  EnvironmentArea area;
  for (const auto& [name, value] : pc::machine::Machine().environment) {
    area.bytes += name + "=" + value;
    area.bytes += '\0';
  }
  area.bytes += '\0';
  uint32_t size = 256;
  if (auto text = pc::machine::Setting("dos", "master_environment_size")) {
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Text with trailing characters or a value out of range is passed over and 256 stays.
    if (ec == std::errc() && end == text->data() + text->size()) size = value;
  }
  size = std::max<uint32_t>(size, static_cast<uint32_t>(area.bytes.size()));
  // Rounds up to 16 bytes, so 257 becomes 272, with 32768 as the ceiling.
  size = std::min<uint32_t>((size + 15) / 16 * 16, 32768);
  area.size = static_cast<uint16_t>(size);
  area.bytes.resize(std::max<size_t>(area.bytes.size(), size), '\0');
  return area;
}

}  // namespace pc::dos

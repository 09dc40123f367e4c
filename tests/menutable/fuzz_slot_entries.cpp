// Any bytes as an identifier, a slot-list line and a PATH value: identifiers never leave their
// group, slot names are always 17 characters, and the PATH walk ends without empty directories.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "tools/menutable/slotmend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  menutable::MenuId id;
  id.fill(' ');
  std::copy_n(bytes.begin(), std::min(bytes.size(), id.size()), id.begin());
  const menutable::MenuId first = id;
  for (int step = 0; step < 200 && menutable::NextMenuId(id) == 0; ++step) {
    if (id[0] != first[0] || id[1] != first[1]) std::abort();
  }

  const std::string rest = bytes.substr(std::min(bytes.size(), id.size()));
  std::string name;
  if (menutable::ReadSlotLine(rest.substr(0, 39), name) == menutable::kSlotLine &&
      name.size() != menutable::kSlotNameLength) {
    std::abort();
  }

  menutable::PathWalk walk{rest, 0};
  std::string directory;
  size_t taken = 0;
  while (menutable::NextPathDirectory(walk, directory, false) == 0) {
    if (directory.empty() || directory.find(';') != std::string::npos || ++taken > rest.size()) {
      std::abort();
    }
  }
  return 0;
}

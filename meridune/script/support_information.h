// The support information: the lines of the last SetSupportInformation block, shown by
// ForceError and after a script error.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace meridune {

inline constexpr std::size_t kSupportLineLimit = 10;
inline constexpr std::size_t kSupportLineWidth = 75;

struct SupportInformationRecord {
  std::vector<std::string> Lines;  // as written; an empty line is one blank
  bool Given = false;              // a block with at least one line has been read
};

extern SupportInformationRecord SupportInformation;

// The lines expanded and cut to kSupportLineWidth, in a centred box that waits for a key. Script
// error 172 when there are none.
void ShowSupportInformation();

void HandleForceError();
// SetSupportInformation ... EndSetSupportInformation: the block's lines become the support
// information; an empty block keeps what there was. Script error 212 at an eleventh line.
void HandleSetSupportInformation();

}  // namespace meridune

// The on/off switches of the file services, and the two Set commands that own their switch here.
#pragma once
#include <cstdint>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

struct FileSwitchesRecord {
  std::uint8_t ReplacementInquiry = 1;  // the executor asks before it replaces a file
  std::uint8_t ReadOnlyInquiry = 1;     // ask before a read-only file is deleted or replaced
  std::uint8_t DeleteQuietly = 0;       // no listing of the files deleted
  std::uint8_t CopyQuietly = 0;         // no line per plain file copied
};

extern FileSwitchesRecord FileSwitches;


// SetReplacementInquiry on/off, and SetOneMoment on/off (the one-moment box).
void HandleSetReplacementInquiry();
void HandleSetReadOnlyInquiry();
void HandleSetOneMoment();

}  // namespace meridune

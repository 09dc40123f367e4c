// The whole update of WIN.INI and PROGMAN.INI.
#pragma once
#include "platform/windows/types.h"

namespace winimend {

// The texts of the failure messages.
inline constexpr const char* kFileNotFound = "File Not Found!";
inline constexpr const char* kFileCreationError = "File Creation Error!";
inline constexpr const char* kFileWriteError = "File Write Error!";
inline constexpr const char* kFileReadError = "File Read Error!";
inline constexpr const char* kFileOpenError = "File Open Error!";

// Finds WIN.INI, saves it, merges winadd.ini into it, sets the Windows drive in every value of
// WIN.INI and PROGMAN.INI (saving PROGMAN.INI first) and deletes the work file. A failure shows
// one message box owned by `owner` and returns -1, leaving the steps already done; 0 on success.
// `dialog` is the progress dialog whose texts change for PROGMAN.INI.
int UpdateIniFiles(pc::windows::HWND owner, pc::windows::HWND dialog);

}  // namespace winimend

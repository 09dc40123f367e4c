// menugraft: refreshes the drive and status of every program entry of the menu table from the
// local fixed drives, and copies the drive letters of the suite's known programs into the new
// release's system-globals table and interface image. Exit code 1 on success, 0 on failure.
#pragma once
#include "platform/program.h"

namespace menutable {

int MenugraftMain(const pc::DosCommandLine& commandLine);

}  // namespace menutable

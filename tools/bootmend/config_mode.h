// CONFIG.SYS mode: C:\CONFIG.SYS rewritten through C:\CONFIG.TMP, with C:\CONFIG.CHG and
// c:\config.sav; c:\config.reb copied when a reboot is needed.
#pragma once
#include "tools/bootmend/options.h"

namespace bootmend {

// The exit code: 1 rewritten, 2 a line added or the file created (a reboot is needed).
int ModifyConfig(const Options& options);
// A fresh C:\CONFIG.TMP when there is no CONFIG.SYS.
void ReplaceConfig(const Options& options);

}  // namespace bootmend

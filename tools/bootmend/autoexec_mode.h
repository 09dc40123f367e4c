// AUTOEXEC.BAT mode: C:\autoexec.bat rewritten through C:\autoexec.TMP, with C:\autoexec.chg
// and c:\autoexec.sav.
#pragma once
#include "tools/bootmend/options.h"

namespace bootmend {

// Returns when done; every failure ends the program (255, or 2 for a failed changed entry).
void ModifyAutoexec(const Options& options);
// A fresh C:\autoexec.TMP when there is no AUTOEXEC.BAT.
void ReplaceAutoexec(const Options& options);

}  // namespace bootmend

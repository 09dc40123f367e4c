// Small CONFIG.SYS, AUTOEXEC.BAT and WIN.INI files as agents' PCs have them, for the tests that
// read or edit system files.
#pragma once
#include <string>

#include "tests/support/temp_machine.h"

namespace meridune::test {

inline const std::string kConfigSys =
    "DEVICE=C:\\DOS\\HIMEM.SYS\r\n"
    "REM DEVICE=C:\\DOS\\EMM386.EXE\r\n"
    "FILES=20\r\n"
    "BUFFERS=15\r\n"
    "files = 30\r\n"
    "FILESHIGH=99\r\n"
    "  SHELL=C:\\COMMAND.COM   /P  /E:512\r\n"
    "REM FILES=40\r\n";
inline const std::string kAutoexecBat =
    "@ECHO OFF\r\n"
    "SET PATH=C:\\DOS\r\n"
    "PROMPT $p$g\r\n"
    "PATH C:\\DOS;C:\\BIN\r\n"
    "SET TEMP=C:\\TEMP\r\n";
inline const std::string kWinIni =
    "[windows]\r\n"
    "load=\r\n"
    "run=   clock.exe\r\n"
    "\r\n"
    "[Desktop]\r\n"
    "Wallpaper=(None)\r\n";


// The three files in the root of drive C:.
inline void WriteExampleSystemFiles(const TempMachine& machine) {
  machine.Write("C", "CONFIG.SYS", kConfigSys);
  machine.Write("C", "AUTOEXEC.BAT", kAutoexecBat);
  machine.Write("C", "WIN.INI", kWinIni);
}

}  // namespace meridune::test

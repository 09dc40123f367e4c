// The text form of a library for mklibrary: one statement per line, "#" starts a comment.
//
//   library Brimhollow Agent Suite        header texts (the rest of the line)
//   series Release 3.1
//   diskid 1                              volume changes checked through DISK.ID
//   drive-requirement 3                   3: install onto a fixed drive only
//   directory BRIM                        default installation subdirectory
//   destination [InstallationDirectory]\DATA     destination records 1, 2 ...
//   volume DISK1 20000 Brimhollow Disk 1  label ("-" for none), share in bytes, name
//   member AGENT.EXE files/agent.exe method=11 crc=1 attr=20 groups=1,2 requires=3
//          dest=1 flags=80 date=1996-09-01 time=10:15:36       (on one line)
//
// Member sources are relative to the manifest's folder; attr and flags are hexadecimal.
#pragma once
#include <string>

#include "kit/library_writer.h"

namespace kit {

// False with error set ("FILE:LINE: why") when the text or a source file is wrong.
bool ReadLibraryManifest(const std::string& path, LibrarySpec& spec, std::string& error);

}  // namespace kit

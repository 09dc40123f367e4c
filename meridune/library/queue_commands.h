// The script commands that fill and empty the file queue.
#pragma once

namespace meridune {

void HandleQueAllFiles();
void HandleQueFiles();       // a block of pattern lines up to EndQueFiles
void HandleQueFileGroup();
void HandleUnQueAllFiles();
void HandleUnQueFileGroup();
void HandleUnQueFiles();     // a block of pattern lines up to EndUnQueFiles

}  // namespace meridune

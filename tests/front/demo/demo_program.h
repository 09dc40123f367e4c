// A small program for the front-end tests: prints on the console, draws coloured cells, and
// answers keys until Esc. Its exit code is the number of keys it read.
#pragma once

namespace demo {

int DemoMain();

// Reads a key as the windowing does: optionally drops the type-ahead, then a DOS read without
// echo; extended keys come back as scan code x 256.
int GetKey(bool flushFirst);

}  // namespace demo

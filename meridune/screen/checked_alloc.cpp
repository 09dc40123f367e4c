/*
 * Ends the program with code 255 when memory runs out, so callers need no failure check.
 */
#include "meridune/screen/checked_alloc.h"

#include <new>

#include "platform/program.h"

namespace meridune {

std::vector<uint8_t> CheckedAlloc(uint16_t size) {
  try {
    return std::vector<uint8_t>(size);
  } catch (const std::bad_alloc&) {
    pc::EndProgram(255);
  }
}

}  // namespace meridune

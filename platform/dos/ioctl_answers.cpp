/*
 * Builds a drive call's register answer from the machine's "ioctl" settings, where a drive and
 * function have one.
 */
#include "platform/dos/ioctl_answers.h"

#include <charconv>
#include <sstream>
#include <string>

#include "platform/machine/settings.h"

namespace pc::dos {

std::optional<Registers> RawIoctlAnswer(uint8_t driveIndex, uint16_t function) {
  if (driveIndex >= 26) return std::nullopt;
  char key[8];
  // Drive 4 with function 4409h looks up "E_4409"; the range check above keeps the letter within A
  // to Z.
  std::snprintf(key, sizeof key, "%c_%04X", 'A' + driveIndex, function);
  auto text = pc::machine::Setting("ioctl", key);
  if (!text) return std::nullopt;
  Registers r;
  if (*text == "phantom") {
    r.ax = 0x0300;
    r.dx = 0x6000;
    return r;
  }
  std::istringstream words(*text);
  std::string word;
  while (words >> word) {
    if (word == "carry") {
      r.carry = true;
      continue;
    }
    if (word.size() < 4 || word[2] != '=') continue;
    uint16_t value = 0;
    // Reads the hex digits after the '=', so "ax=0300" gives 0300h; text that is no number leaves
    // 0.
    std::from_chars(word.data() + 3, word.data() + word.size(), value, 16);
    std::string name = word.substr(0, 2);
    if (name == "ax") r.ax = value;
    else if (name == "bx") r.bx = value;
    else if (name == "cx") r.cx = value;
    else if (name == "dx") r.dx = value;
  }
  return r;
}

}  // namespace pc::dos

/*
 * Builds keystroke words by lookup, for named keys and for typed characters. KeyWordForName tries
 * a hexadecimal word first, then the table of names, then Ctrl or Alt with a letter, and gives
 * nothing when no form fits. KeyWordForChar settles the control codes itself and takes the scan
 * code of the rest from ScanOfChar, which the Ctrl and Alt helpers share.
 */
#include "platform/front/key_names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace pc::front {
namespace {

struct NamedKey {
  const char* name;
  uint16_t word;
};

// Names stand as Upper leaves them, in capitals without '-', '+' or '_', or the comparison would
// miss them. The array size must equal the number of entries: a larger one leaves null names.
constexpr std::array<NamedKey, 38> kNamedKeys = {{
    {"ENTER", 0x1C0D}, {"RETURN", 0x1C0D}, {"ESC", 0x011B}, {"ESCAPE", 0x011B},
    {"TAB", 0x0F09}, {"SHIFTTAB", 0x0F00}, {"BACKSPACE", 0x0E08}, {"SPACE", 0x3920},
    {"UP", 0x48E0}, {"DOWN", 0x50E0}, {"LEFT", 0x4BE0}, {"RIGHT", 0x4DE0},
    {"HOME", 0x47E0}, {"END", 0x4FE0}, {"PGUP", 0x49E0}, {"PGDN", 0x51E0},
    {"PAGEUP", 0x49E0}, {"PAGEDOWN", 0x51E0}, {"INS", 0x52E0}, {"INSERT", 0x52E0},
    {"DEL", 0x53E0}, {"DELETE", 0x53E0},
    {"F1", 0x3B00}, {"F2", 0x3C00}, {"F3", 0x3D00}, {"F4", 0x3E00}, {"F5", 0x3F00},
    {"F6", 0x4000}, {"F7", 0x4100}, {"F8", 0x4200}, {"F9", 0x4300}, {"F10", 0x4400},
    {"F11", 0x8500}, {"F12", 0x8600}, {"CTRLBREAK", 0x0000}, {"BREAK", 0x0000},
    {"BKSP", 0x0E08}, {"BS", 0x0E08},
}};

// Scan codes of the keys that type 20h-7Eh on a US keyboard (shifted or not).
constexpr uint8_t ScanOfChar(uint8_t ch) {
  // Scan code, plain character, shifted character: '@' is found in "2@" and gives 03h. The
  // literals are split so that the hex escape does not swallow a digit after it.
  constexpr std::string_view kRows[] = {
      "\x02" "1!", "\x03" "2@", "\x04" "3#", "\x05" "4$", "\x06" "5%", "\x07" "6^", "\x08" "7&",
      "\x09" "8*", "\x0A" "9(", "\x0B" "0)", "\x0C" "-_", "\x0D" "=+", "\x1A" "[{", "\x1B" "]}",
      "\x27" ";:", "\x28" "'\"", "\x29" "`~", "\x2B" "\\|", "\x33" ",<", "\x34" ".>", "\x35" "/?",
      "\x39" "  ",
  };
  // Indexed by place in the alphabet: 'c' is index 2 and gives 2Eh.
  constexpr std::string_view kLetters = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32"
                                        "\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(kLetters[ch - 'a']);
  if (ch >= 'A' && ch <= 'Z') return static_cast<uint8_t>(kLetters[ch - 'A']);
  for (std::string_view row : kRows)
    if (static_cast<uint8_t>(row[1]) == ch || static_cast<uint8_t>(row[2]) == ch)
      return static_cast<uint8_t>(row[0]);
  return 0;
}

// Dropping the separators makes "Ctrl-A", "ctrl+a" and "CTRL_A" all CTRLA.
std::string Upper(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '-' && c != '+' && c != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

uint16_t KeyWordForChar(uint8_t ch) {
  switch (ch) {
    case '\r': return 0x1C0D;
    case '\n': return 0x1C0D;
    case '\t': return 0x0F09;
    case 0x08: return 0x0E08;
    case 0x1B: return 0x011B;
    default: break;
  }
  // Must follow the switch: Backspace, Tab and Enter (8, 9, 13) lie in this range too and would
  // become Ctrl-H, Ctrl-I and Ctrl-M.
  if (ch >= 1 && ch <= 26) return CtrlLetterWord(static_cast<char>('A' + ch - 1));
  return static_cast<uint16_t>(ScanOfChar(ch) << 8 | ch);
}

// Takes a letter in either case: 'c' gives scan code 2Eh and character 3, so 0x2E03.
uint16_t CtrlLetterWord(char letter) {
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return static_cast<uint16_t>(ScanOfChar(static_cast<uint8_t>(upper)) << 8 | (upper - 'A' + 1));
}

// The character byte stays 0: 'f' gives 0x2100.
uint16_t AltLetterWord(char letter) {
  return static_cast<uint16_t>(ScanOfChar(static_cast<uint8_t>(letter)) << 8);
}

std::optional<uint16_t> KeyWordForName(std::string_view name) {
  if (name.size() == 6 && (name.substr(0, 2) == "0x" || name.substr(0, 2) == "0X")) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), value, 16);
    // All four digits must be used up, so "0x1CZZ" is refused here and not tried as a name.
    if (ec == std::errc() && end == name.data() + name.size()) return static_cast<uint16_t>(value);
    return std::nullopt;
  }
  std::string upper = Upper(name);
  for (const NamedKey& key : kNamedKeys)
    if (upper == key.name) return key.word;
  if (upper.size() == 5 && std::isalpha(static_cast<unsigned char>(upper[4]))) {
    if (upper.compare(0, 4, "CTRL") == 0) return CtrlLetterWord(upper[4]);
  }
  if (upper.size() == 4 && std::isalpha(static_cast<unsigned char>(upper[3])) &&
      upper.compare(0, 3, "ALT") == 0)
    return AltLetterWord(upper[3]);
  return std::nullopt;
}

}  // namespace pc::front

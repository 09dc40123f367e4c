/*
 * Splits settings files into key lines with their sections, and sets drive letters in values.
 * ForEachKeyLine starts at byte 0 and calls ReadIniLine until it takes no bytes, carrying the file
 * position from one call to the next.
 */
#include "tools/winimend/ini_line.h"

#include <array>

namespace winimend {
namespace {

constexpr char kCtrlZ = 0x1a;

// The next byte of the file, or nothing at its end or on a read error.
bool ReadByte(pc::windows::HFILE file, char& byte) {
  std::array<uint8_t, 1> one{};
  if (pc::windows::_lread(file, one) != 1) return false;
  byte = static_cast<char>(one[0]);
  return true;
}

}  // namespace

size_t ReadIniLine(pc::windows::HFILE file, int32_t& position, std::string& buffer, size_t limit,
                   bool& cut) {
  buffer.clear();
  cut = false;
  // Seeking first makes each call independent of where the last read-ahead left the file.
  if (pc::windows::_llseek(file, position, pc::windows::SEEK_FROM_START) != position) return 0;
  size_t taken = 0;
  char byte = 0;
  while (ReadByte(file, byte)) {
    if (byte == kCtrlZ) {
      ++taken;
      break;
    }
    if (byte == '\r') {
      char next = 0;
      bool more = ReadByte(file, next);
      if (more && next == '\n') {
        taken += 2;
        break;
      }
      // A lone CR is text; the byte after it is read again in the next round.
      if (more) pc::windows::_llseek(file, position + static_cast<int32_t>(taken) + 1,
                                     pc::windows::SEEK_FROM_START);
    }
    // Line ends are tested before this, so text of exactly `limit` characters followed by CR LF
    // still comes whole.
    if (buffer.size() == limit) {
      cut = true;  // this byte begins the next piece
      break;
    }
    buffer += byte;
    ++taken;
  }
  position += static_cast<int32_t>(taken);
  return taken;
}

void ForEachKeyLine(pc::windows::HFILE file, const KeyLineAction& keyLine) {
  int32_t position = 0;
  std::string line;
  std::string section;
  bool inSection = false;
  bool inLongLine = false;
  bool cut = false;
  while (ReadIniLine(file, position, line, kIniLineLimit, cut) > 0) {
    // The last piece has `cut` unset and is known only by the piece before it: 400 characters come
    // as 179, 179 and 42, and all three are passed over.
    bool piece = inLongLine || cut;
    inLongLine = cut;
    if (piece) continue;
    if (!line.empty() && line.front() == '[') {
      size_t close = line.find(']');
      if (close != line.npos) {
        section = line.substr(1, close - 1);
        inSection = true;
      }
      continue;
    }
    // The first '=' splits the line, so a=b=c gives the value b=c.
    size_t equals = line.find('=');
    if (equals == line.npos || !inSection) continue;
    std::string_view text = line;
    keyLine(section, text.substr(0, equals), text.substr(equals + 1));
  }
}

std::string SetDriveInValue(std::string value, char drive) {
  // Upper case comes first so that the search also meets :\windows: with drive D, c:\windows\x
  // becomes D:\WINDOWS\X.
  for (char& c : value)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  constexpr std::string_view kWindows = ":\\WINDOWS";
  for (size_t at = value.find(kWindows); at != value.npos;
       at = value.find(kWindows, at + kWindows.size()))
    if (at > 0) value[at - 1] = drive;
  return value;
}

}  // namespace winimend

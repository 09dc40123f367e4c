// Bytes of a text for the DOS write calls, and a file created with a text, for tests of the DOS
// layer.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos/dos.h"

inline std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

inline uint16_t WriteAll(std::string_view path, std::string_view text) {
  pc::dos::Handle h = 0;
  if (uint16_t e = pc::dos::CreateFile(path, 0, h)) return e;
  size_t done = 0;
  uint16_t e = pc::dos::WriteFile(h, Bytes(text), done);
  pc::dos::CloseFile(h);
  return e;
}

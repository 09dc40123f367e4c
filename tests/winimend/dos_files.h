// Files on the emulated PC's drives, set up and read back through its DOS services.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace winimend_test {

// Creates the file anew and writes all bytes in one call. ASSERT_EQ returns from this helper
// alone, so after a failed create the calling test goes on, marked as failed.
inline void PutDosFile(std::string_view path, std::string_view bytes) {
  pc::dos::Handle handle = 0;
  ASSERT_EQ(pc::dos::CreateFile(path, 0, handle), pc::dos::kOk) << path;
  size_t done = 0;
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(pc::dos::WriteFile(handle, data, done), pc::dos::kOk);
  EXPECT_EQ(done, bytes.size());
  pc::dos::CloseFile(handle);
}

// Gives nullopt when the open fails, but an empty string for an empty file.
inline std::optional<std::string> DosFileText(std::string_view path) {
  pc::dos::Handle handle = 0;
  if (pc::dos::OpenFile(path, pc::dos::kOpenRead, handle) != pc::dos::kOk) return std::nullopt;
  std::string text;
  std::array<uint8_t, 512> block{};
  size_t done = 0;
  // 600 bytes arrive as 512 and then 88; done keeps the old tail of the block out of the text.
  while (pc::dos::ReadFile(handle, block, done) == pc::dos::kOk && done > 0)
    text.append(reinterpret_cast<const char*>(block.data()), done);
  pc::dos::CloseFile(handle);
  return text;
}

}  // namespace winimend_test

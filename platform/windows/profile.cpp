/*
 * Changes one setting in a file by reading all of it into memory, letting SetProfileString edit
 * the text, and writing the whole text back through the same handle. The old text is kept until
 * the write succeeds, so that it can be put back.
 */
#include "platform/windows/profile.h"

#include <array>
#include <span>
#include <string>

#include "platform/dos/dos.h"
#include "platform/windows/profile_text.h"

namespace pc::windows {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool ReadAll(dos::Handle handle, std::string& text) {
  std::array<uint8_t, 4096> block{};
  for (;;) {
    size_t done = 0;
    if (dos::ReadFile(handle, block, done) != dos::kOk) return false;
    if (done == 0) return true;
    text.append(reinterpret_cast<const char*>(block.data()), done);
  }
}

// Writes the whole text over the file's old contents and ends the file after it.
bool WriteAll(dos::Handle handle, std::string_view text) {
  uint32_t position = 0;
  size_t done = 0;
  // The write can succeed with fewer bytes than asked, hence the size check. Truncating last cuts
  // off what remains of a longer old text.
  return dos::SeekFile(handle, 0, dos::kSeekStart, position) == dos::kOk &&
         dos::WriteFile(handle, Bytes(text), done) == dos::kOk && done == text.size() &&
         dos::TruncateFile(handle) == dos::kOk;
}

}  // namespace

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view path) {
  std::string old;
  dos::Handle handle = 0;
  uint16_t error = dos::OpenFile(path, dos::kOpenReadWrite, handle);
  if (error == dos::kFileNotFound) {
    std::string text;
    // The text is built before the file is created, so a refused name leaves no empty file behind.
    if (!SetProfileString(text, section, key, value)) return false;
    if (dos::CreateFile(path, 0, handle) != dos::kOk) return false;
    bool written = WriteAll(handle, text);
    dos::CloseFile(handle);
    if (!written) dos::DeleteFile(path);
    return written;
  }
  if (error != dos::kOk) return false;
  bool ok = ReadAll(handle, old);
  std::string text = old;
  ok = ok && SetProfileString(text, section, key, value);
  // An unchanged text skips the write altogether and still counts as success.
  if (ok && text != old && !WriteAll(handle, text)) {
    WriteAll(handle, old);
    ok = false;
  }
  dos::CloseFile(handle);
  return ok;
}

}  // namespace pc::windows

// Buffered streams over DOS handles, as the DOS C runtime gives them (fopen and friends), for the
// helper programs. Modes "r", "w", "a", "r+", "w+", "a+", each with "b" (binary) or "t"/nothing
// (text). Text mode turns CR LF into LF when reading, and 1Ah ends the text; it writes LF as
// CR LF. A failed write or close is reported, never lost. A stream closes itself when it goes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace pc::dos {

class Stream {
 public:
  Stream() = default;
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  Stream(Stream&& other) noexcept;
  Stream& operator=(Stream&& other) noexcept;

  // fopen: false with LastError() set when the file cannot be opened in that mode.
  bool Open(std::string_view path, std::string_view mode);
  bool IsOpen() const { return open_; }

  // fgets: reads up to size - 1 characters, through the first line feed (kept), into `line`;
  // false at the end of the file with nothing read, or on a read error.
  bool ReadLine(std::string& line, size_t size);
  // fgetc: the next byte, or -1 at the end or on an error.
  int GetChar();
  // fread/fwrite in bytes: the count done; fewer means the end, an error or a full disk.
  size_t Read(std::span<uint8_t> buffer);
  size_t Write(std::span<const uint8_t> data);
  // fputs: true when all of it was written.
  bool WriteText(std::string_view text);
  bool Seek(int32_t offset, uint8_t from);  // fseek, kSeekStart/kSeekCurrent/kSeekEnd
  int32_t Tell();  // ftell; -1 on an error
  bool Flush();  // fflush
  bool Close();  // fclose: false when the last buffered bytes could not be written
  bool AtEnd() const { return eof_; }  // feof
  bool HasError() const { return error_; }  // ferror
  void ClearError() { error_ = eof_ = false; }
  uint16_t LastError() const { return lastError_; }  // the DOS error behind a failure
  Handle handle() const { return handle_; }

 private:
  bool FillBuffer();
  bool FlushWrites();
  bool DropReadBuffer();
  bool Fail(uint16_t code);
  int RawByte();

  Handle handle_ = 0;
  bool open_ = false;
  bool text_ = true;
  bool canRead_ = false, canWrite_ = false, append_ = false;
  bool eof_ = false, error_ = false;
  uint16_t lastError_ = 0;
  std::vector<uint8_t> in_;  // raw bytes read ahead
  size_t inPos_ = 0;
  std::vector<uint8_t> out_;  // raw bytes waiting to be written
  bool textEnded_ = false;  // 1Ah seen
};

}  // namespace pc::dos

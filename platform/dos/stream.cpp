/*
 * Puts a buffer between the caller and a DOS handle in each direction. Reads take bytes from in_,
 * which FillBuffer refills; writes collect in out_ until FlushWrites sends them on. The two are
 * never filled together: a read first flushes out_, and a write first drops in_ and moves the
 * handle back to where the reader stands. Failures go through Fail, whose error flag stays set
 * across later calls that succeed.
 */
#include "platform/dos/stream.h"

#include <algorithm>
#include <utility>

namespace pc::dos {
namespace {
constexpr size_t kBufferSize = 4096;
}

Stream::~Stream() {
  if (open_) Close();
}

Stream::Stream(Stream&& other) noexcept { *this = std::move(other); }

Stream& Stream::operator=(Stream&& other) noexcept {
  if (this != &other) {
    if (open_) Close();
    handle_ = other.handle_;
    // The source is left closed, so its destructor does not close the handle that now belongs
    // here.
    open_ = std::exchange(other.open_, false);
    text_ = other.text_;
    canRead_ = other.canRead_, canWrite_ = other.canWrite_, append_ = other.append_;
    eof_ = other.eof_, error_ = other.error_;
    lastError_ = other.lastError_;
    in_ = std::move(other.in_);
    inPos_ = other.inPos_;
    out_ = std::move(other.out_);
    textEnded_ = other.textEnded_;
  }
  return *this;
}

bool Stream::Fail(uint16_t code) {
  lastError_ = code;
  error_ = true;
  return false;
}

// Starts from a fresh stream, so nothing of an earlier use remains. After the first letter the
// order is free: "rb+" and "r+b" mean the same.
bool Stream::Open(std::string_view path, std::string_view mode) {
  if (open_) Close();
  *this = Stream();
  if (mode.empty()) return Fail(kInvalidAccess);
  char kind = mode[0];
  bool plus = false;
  for (char c : mode.substr(1)) {
    if (c == '+') plus = true;
    else if (c == 'b') text_ = false;
    else if (c == 't') text_ = true;
    else return Fail(kInvalidAccess);
  }
  uint16_t e = 0;
  if (kind == 'r') {
    e = OpenFile(path, plus ? kOpenReadWrite : kOpenRead, handle_);
    canRead_ = true, canWrite_ = plus;
  } else if (kind == 'w') {
    e = CreateFile(path, 0, handle_);
    canWrite_ = true, canRead_ = plus;
  } else if (kind == 'a') {
    e = OpenFile(path, kOpenReadWrite, handle_);  // read too: a final 1Ah is looked for
    // Only a missing file is created; any other error is reported.
    if (e == kFileNotFound) e = CreateFile(path, 0, handle_);
    canWrite_ = true, canRead_ = plus, append_ = true;
  } else {
    return Fail(kInvalidAccess);
  }
  if (e) return Fail(e);
  open_ = true;
  if (append_ && text_) {
    // A text file that ends in 1Ah gets its new lines before it, as the C runtime does.
    uint32_t end = 0, pos = 0;
    if (SeekFile(handle_, -1, kSeekEnd, end) == 0) {
      uint8_t last = 0;
      size_t got = 0;
      if (ReadFile(handle_, std::span<uint8_t>(&last, 1), got) == 0 && got == 1 && last == 0x1A) {
        // Reading the byte moved the handle past it, so step back before cutting: 100 bytes become
        // 99.
        SeekFile(handle_, -1, kSeekEnd, pos);
        TruncateFile(handle_);
      }
    }
  }
  if (append_) {
    uint32_t pos = 0;
    SeekFile(handle_, 0, kSeekEnd, pos);
  }
  return true;
}

bool Stream::FillBuffer() {
  if (textEnded_) return false;
  in_.resize(kBufferSize);
  inPos_ = 0;
  size_t got = 0;
  uint16_t e = ReadFile(handle_, in_, got);
  in_.resize(got);
  if (e) return Fail(e);
  if (got == 0) {
    eof_ = true;
    return false;
  }
  return true;
}

bool Stream::FlushWrites() {
  if (out_.empty()) return true;
  // Reads and seeks may have moved the handle since the last flush, so the end is sought each
  // time.
  if (append_) {
    uint32_t pos = 0;
    SeekFile(handle_, 0, kSeekEnd, pos);
  }
  size_t done = 0;
  uint16_t e = WriteFile(handle_, out_, done);
  bool whole = e == 0 && done == out_.size();
  // Cleared on failure too: the lost bytes are not tried again, and the caller learns of them from
  // the result and the error flag.
  out_.clear();
  if (!whole) return Fail(e ? e : uint16_t{kWriteFault});  // a short write: the disk is full
  return true;
}

// Going from reading to writing: the handle's position must be where the reader stands.
bool Stream::DropReadBuffer() {
  // With 4096 bytes read ahead and 100 consumed, the handle goes back by 3996.
  if (inPos_ < in_.size()) {
    uint32_t pos = 0;
    int32_t back = -static_cast<int32_t>(in_.size() - inPos_);
    if (uint16_t e = SeekFile(handle_, back, kSeekCurrent, pos)) return Fail(e);
  }
  in_.clear();
  inPos_ = 0;
  return true;
}

int Stream::RawByte() {
  if (inPos_ >= in_.size() && !FillBuffer()) return -1;
  return in_[inPos_++];
}

int Stream::GetChar() {
  if (!open_ || !canRead_) {
    Fail(kAccessDenied);
    return -1;
  }
  if (!out_.empty() && !FlushWrites()) return -1;
  int c = RawByte();
  if (!text_ || c < 0) return c;
  if (c == 0x1A) {
    textEnded_ = true;
    eof_ = true;
    return -1;
  }
  if (c == '\r') {
    int next = RawByte();
    if (next == '\n') return '\n';
    // This holds even when the look-ahead refilled the buffer, because RawByte has just moved
    // inPos_ to at least 1.
    if (next >= 0) --inPos_;  // a lone CR stays
  }
  return c;
}

bool Stream::ReadLine(std::string& line, size_t size) {
  line.clear();
  // Room for one character leaves none beside the terminator fgets would store, so an open stream
  // succeeds with an empty line.
  if (size < 2) return size == 1 && open_;
  while (line.size() + 1 < size) {
    int c = GetChar();
    if (c < 0) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty() && !error_;
}

size_t Stream::Read(std::span<uint8_t> buffer) {
  size_t done = 0;
  // A binary stream that is closed or not readable goes on to the GetChar loop, which records the
  // error.
  if (!text_ && open_ && canRead_) {
    if (!out_.empty() && !FlushWrites()) return 0;
    while (done < buffer.size()) {  // binary: whole runs out of the buffer
      if (inPos_ >= in_.size() && !FillBuffer()) break;
      size_t n = std::min(buffer.size() - done, in_.size() - inPos_);
      std::copy_n(in_.begin() + static_cast<std::ptrdiff_t>(inPos_), n, buffer.begin() + static_cast<std::ptrdiff_t>(done));
      inPos_ += n;
      done += n;
    }
    return done;
  }
  while (done < buffer.size()) {
    int c = GetChar();
    if (c < 0) break;
    buffer[done++] = static_cast<uint8_t>(c);
  }
  return done;
}

// Counts the caller's bytes, not the CRs added: "a\n" in text mode queues three bytes and returns
// 2.
size_t Stream::Write(std::span<const uint8_t> data) {
  if (!open_ || !canWrite_) {
    Fail(kAccessDenied);
    return 0;
  }
  if (!in_.empty() && !DropReadBuffer()) return 0;
  size_t done = 0;
  for (uint8_t b : data) {
    if (text_ && b == '\n') out_.push_back('\r');
    out_.push_back(b);
    if (out_.size() >= kBufferSize && !FlushWrites()) return done;
    ++done;
  }
  return done;
}

// True means the bytes were accepted, perhaps only into the buffer, so a full disk may show only
// at Flush or Close. An error flag left from earlier also gives false.
bool Stream::WriteText(std::string_view text) {
  auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return Write(bytes) == text.size() && !error_;
}

bool Stream::Seek(int32_t offset, uint8_t from) {
  if (!open_) return Fail(kInvalidHandle);
  if (!FlushWrites()) return false;
  // The handle stands ahead of the reader by the unread bytes. With 4096 read, 96 consumed and an
  // offset of 10, the handle moves by -3990, to 106.
  if (from == kSeekCurrent) offset -= static_cast<int32_t>(in_.size() - inPos_);
  in_.clear();
  inPos_ = 0;
  uint32_t pos = 0;
  if (uint16_t e = SeekFile(handle_, offset, from, pos)) return Fail(e);
  eof_ = false;
  textEnded_ = false;
  return true;
}

// Corrects the handle's position for both buffers: at 4096 with 3996 bytes unread the answer is
// 100. Positions count raw bytes, CRs included, in text mode too.
int32_t Stream::Tell() {
  if (!open_) return -1;
  uint32_t pos = 0;
  if (SeekFile(handle_, 0, kSeekCurrent, pos)) return -1;
  int64_t at = static_cast<int64_t>(pos) - static_cast<int64_t>(in_.size() - inPos_) +
               static_cast<int64_t>(out_.size());
  return static_cast<int32_t>(at);
}

bool Stream::Flush() { return open_ && FlushWrites(); }

bool Stream::Close() {
  if (!open_) return false;
  bool ok = FlushWrites();
  // Cleared before CloseFile, so even a failed close is not repeated by the destructor.
  open_ = false;
  if (uint16_t e = CloseFile(handle_)) ok = Fail(e);
  return ok;
}

}  // namespace pc::dos

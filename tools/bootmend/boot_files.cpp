#include "tools/bootmend/boot_files.h"

#include <array>

#include "platform/dos/dos.h"

namespace bootmend {

struct OutputFile::Stream {
  pc::dos::Handle handle = 0;
  bool failed = false;
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(std::string_view path) {
  Close();
  pc::dos::Handle handle = 0;
  if (pc::dos::CreateFile(path, 0, handle) != pc::dos::kOk) return false;
  stream_ = std::make_unique<Stream>();
  stream_->handle = handle;
  return true;
}

bool OutputFile::Write(std::string_view text) {
  if (!stream_ || stream_->failed) return false;
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  size_t done = 0;
  const auto data = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (pc::dos::WriteFile(stream_->handle, data, done) != pc::dos::kOk || done != bytes.size()) {
    stream_->failed = true;
  }
  return !stream_->failed;
}

bool OutputFile::Close() {
  if (!stream_) return true;
  const bool closed = pc::dos::CloseFile(stream_->handle) == pc::dos::kOk;
  const bool ok = closed && !stream_->failed;
  stream_.reset();
  return ok;
}

void CloseOrFail(OutputFile& file, std::string_view name, int failCode) {
  if (!file.Close()) Fail("bootmend.exe: error in fclose of " + std::string(name), failCode);
}

ReadStatus ReadBootFile(std::string_view path, std::vector<std::string>& pieces) {
  pc::dos::Handle handle = 0;
  const uint16_t opened = pc::dos::OpenFile(path, pc::dos::kOpenRead, handle);
  if (opened == pc::dos::kFileNotFound) return ReadStatus::kMissing;
  if (opened != pc::dos::kOk) return ReadStatus::kOpenFailed;
  std::string bytes;
  std::array<uint8_t, 4096> buffer;
  ReadStatus status = ReadStatus::kRead;
  while (true) {
    size_t done = 0;
    if (pc::dos::ReadFile(handle, buffer, done) != pc::dos::kOk) {
      status = ReadStatus::kReadFailed;
      break;
    }
    if (done == 0) break;
    bytes.append(reinterpret_cast<const char*>(buffer.data()), done);
  }
  pc::dos::CloseFile(handle);
  if (status != ReadStatus::kRead) return status;
  pieces.clear();
  std::string piece;
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    piece += bytes[i];
    if (bytes[i] == '\n' || piece.size() == kPieceLimit) pieces.push_back(std::move(piece)), piece.clear();
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return status;
}

bool BootFiles::WriteText(Target target, std::string_view text) {
  return (target == Target::kNewFile ? newFile : changeList).Write(text);
}

}  // namespace bootmend

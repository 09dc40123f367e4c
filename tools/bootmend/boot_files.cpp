#include "tools/bootmend/boot_files.h"

#include "platform/dos/stream.h"

namespace bootmend {

struct OutputFile::Stream {
  pc::dos::Stream stream;
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() = default;

bool OutputFile::Create(std::string_view path) {
  auto stream = std::make_unique<Stream>();
  if (!stream->stream.Open(path, "w")) return false;
  stream_ = std::move(stream);
  return true;
}

bool OutputFile::Write(std::string_view text) { return stream_ && stream_->stream.WriteText(text); }

bool OutputFile::Close() {
  if (!stream_) return true;
  const bool closed = stream_->stream.Close();
  stream_.reset();
  return closed;
}

void CloseOrFail(OutputFile& file, std::string_view name, int failCode) {
  if (!file.Close()) Fail("bootmend.exe: error in fclose of " + std::string(name), failCode);
}

ReadStatus ReadBootFile(std::string_view path, std::vector<std::string>& pieces) {
  pc::dos::Stream in;
  if (!in.Open(path, "r")) {
    return in.LastError() == pc::dos::kFileNotFound ? ReadStatus::kMissing
                                                    : ReadStatus::kOpenFailed;
  }
  pieces.clear();
  for (std::string piece; in.ReadLine(piece, kPieceLimit + 1);) pieces.push_back(piece);
  return in.HasError() ? ReadStatus::kReadFailed : ReadStatus::kRead;
}

bool BootFiles::WriteText(Target target, std::string_view text) {
  return (target == Target::kNewFile ? newFile : changeList).Write(text);
}

}  // namespace bootmend

/*
 * Reads a boot file into memory as bounded pieces, and routes each write to the new file's or the
 * change list's stream by its target.
 */
#include "tools/bootmend/boot_files.h"

namespace bootmend {

void CloseOrFail(pc::dos::Stream& file, std::string_view name, int failCode) {
  if (!file.Close()) Fail("bootmend.exe: error in fclose of " + std::string(name), failCode);
}

ReadStatus ReadBootFile(std::string_view path, std::vector<std::string>& pieces) {
  pc::dos::Stream in;
  if (!in.Open(path, "r")) {
    return in.LastError() == pc::dos::kFileNotFound ? ReadStatus::kMissing
                                                    : ReadStatus::kOpenFailed;
  }
  pieces.clear();
  // A 300-character line, its line end counted, arrives as pieces of 198 and 102 characters.
  for (std::string piece; in.ReadLine(piece, kPieceLimit + 1);) pieces.push_back(piece);
  return in.HasError() ? ReadStatus::kReadFailed : ReadStatus::kRead;
}

bool BootFiles::WriteText(Target target, std::string_view text) {
  return (target == Target::kNewFile ? newFile : changeList).WriteText(text);
}

}  // namespace bootmend

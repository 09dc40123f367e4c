// mklibrary MANIFEST FILE [FILE ...]
// Writes the library the manifest describes (see library_manifest.h): volume v into the v-th
// FILE, with DISK.ID beside it when the library checks disks through DISK.ID.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "kit/library_manifest.h"
#include "kit/library_writer.h"

namespace {

bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: mklibrary MANIFEST FILE [FILE ...]\n";
    return 2;
  }
  kit::LibrarySpec spec;
  std::string error;
  if (!kit::ReadLibraryManifest(argv[1], spec, error)) {
    std::cerr << "mklibrary: " << error << "\n";
    return 1;
  }
  if (static_cast<std::size_t>(argc - 2) != spec.volumes.size()) {
    std::cerr << "mklibrary: the library has " << spec.volumes.size() << " volumes, " << argc - 2 << " files given\n";
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> files = kit::BuildLibrary(spec, error);
  if (files.empty()) {
    std::cerr << "mklibrary: " << error << "\n";
    return 1;
  }
  for (std::size_t v = 0; v < files.size(); ++v) {
    const std::filesystem::path file = argv[v + 2];
    bool written = WriteWhole(file, std::string(files[v].begin(), files[v].end()));
    if (written && spec.useDiskId)
      written = WriteWhole(file.parent_path() / "DISK.ID", kit::DiskIdText(spec, static_cast<unsigned>(v + 1)));
    if (!written) {
      std::cerr << "mklibrary: cannot write " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}

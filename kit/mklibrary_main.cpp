// mklibrary MANIFEST FILE [FILE ...]
// Writes the library the manifest describes (docs/kit.md): volume v into the v-th
// FILE, with DISK.ID beside it when the library checks disks through DISK.ID.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "kit/library_manifest.h"
#include "kit/library_writer.h"
#include "platform/option_parser.h"

namespace {

constexpr std::string_view kOperands = "MANIFEST FILE [FILE]...";

// Replaces an existing file. A failed open needs no test of its own, as the stream stays failed
// through the write.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

// The whole library is built in memory before the first file is opened, so a wrong manifest writes
// nothing. Volumes are then written in order, and a failure at the second leaves the first in
// place.
int main(int argc, char** argv) {
  const std::string name = pc::ProgramNameOf(argc > 0 ? argv[0] : nullptr);
  pc::ParsedOptions parsed = pc::ParseOptions(argc, argv, {}, false);
  if (parsed.outcome == pc::OptionsOutcome::kHelp) {
    std::cout << pc::UsageText(name, kOperands, {})
              << "\nWrites the distribution library that MANIFEST describes, volume n into the\n"
                 "n-th FILE (its statements: docs/kit.md). Exit codes: 0 written,\n"
                 "1 a wrong manifest or a file not read or written, 2 a wrong command line.\n";
    return 0;
  }
  if (parsed.outcome == pc::OptionsOutcome::kVersion) {
    std::cout << pc::VersionText(name);
    return 0;
  }
  // At least two operands are needed, the manifest and one volume; the parser's own error takes
  // precedence over a missing operand.
  if (parsed.outcome == pc::OptionsOutcome::kRefused || parsed.operands.size() < 2) {
    std::cerr << pc::RefusalText(name, kOperands,
                                 parsed.outcome == pc::OptionsOutcome::kRefused ? parsed.error
                                 : parsed.operands.empty()                      ? "no MANIFEST named"
                                                                                : "no FILE named for the library");
    return 2;
  }
  const std::string& manifest = parsed.operands[0];
  kit::LibrarySpec spec;
  std::string error;
  if (!kit::ReadLibraryManifest(manifest, spec, error)) {
    std::cerr << name << ": " << error << "\n";
    return 1;
  }
  // Can be compared only once the manifest is read, as the manifest sets the number of volumes:
  // three operands fit a library of two.
  const std::size_t fileCount = parsed.operands.size() - 1;
  if (fileCount != spec.volumes.size()) {
    std::cerr << name << ": " << manifest << ": the library has " << spec.volumes.size() << " volumes, "
              << fileCount << " files given\n";
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> files = kit::BuildLibrary(spec, error);
  // An empty result signals failure, with the reason in error.
  if (files.empty()) {
    std::cerr << name << ": " << manifest << ": " << error << "\n";
    return 1;
  }
  for (std::size_t v = 0; v < files.size(); ++v) {
    const std::filesystem::path file = parsed.operands[v + 1];
    bool written = WriteWhole(file, std::string(files[v].begin(), files[v].end()));
    // DISK.ID has a fixed name, so with useDiskId each volume needs a directory of its own, or a
    // later one replaces the earlier DISK.ID. Volume numbers start at 1, while v starts at 0.
    if (written && spec.useDiskId)
      written = WriteWhole(file.parent_path() / "DISK.ID", kit::DiskIdText(spec, static_cast<unsigned>(v + 1)));
    if (!written) {
      std::cerr << name << ": " << file.string() << ": cannot write\n";
      return 1;
    }
  }
  return 0;
}

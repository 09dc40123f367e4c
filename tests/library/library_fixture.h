// A throw-away PC with drive C: and the engine's library state reset, plus libraries written by
// the kit onto its drives. Every key wait answers with the next key of Keys (yes when none is
// left), and the console is recorded.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/library_writer.h"
#include "meridune/library/copy_executor.h"
#include "meridune/library/directory_pages.h"
#include "meridune/library/file_queue.h"
#include "meridune/library/install_log.h"
#include "meridune/library/library_state.h"
#include "meridune/library/member_copy.h"
#include "meridune/screen/page_file.h"
#include "meridune/script/compiler.h"
#include "meridune/engine/engine_state.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/drive_map.h"
#include "meridune/system/file_switches.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/program.h"
#include "tests/support/script_fixture.h"
#include "tests/support/english_module.h"
#include "tests/support/temp_machine.h"

namespace meridune::test {

inline kit::LibraryMember Member(std::string name, std::string data) {
  kit::LibraryMember m;
  m.name = std::move(name);
  m.data.assign(data.begin(), data.end());
  return m;
}

// Bytes that neither method packs much: the same for the same seed.
inline std::string Noise(std::size_t size, unsigned seed) {
  std::string s(size, ' ');
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    s[i] = static_cast<char>(seed >> 16);
  }
  return s;
}

class LibraryTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kWaitLimit = 40;
  void SetUp() override {
    ResetEngineState();
    LoadEnglishModule();
    HardwareProfile.DosMajor = 5;
    SystemValues.InstallFromDirectory = "C:\\";
    BuildDriveMap();
    pc::dos::SetConsoleSink([this](std::string_view text) { console += text; });
    pc::bios::SetKeySource({.wait =
                                [this](std::string_view) {
                                  screens.push_back(ScreenText());
                                  // A prompt that repeats for ever ends the run as a dry key script does.
                                  if (screens.size() > kWaitLimit) pc::EndProgram(pc::bios::kExitKeysRanOut);
                                  if (onWait) onWait(static_cast<int>(screens.size()));
                                  std::uint16_t key = 'Y';
                                  if (!Keys.empty()) {
                                    key = Keys.front();
                                    Keys.pop_front();
                                  }
                                  pc::bios::TypeKey(key);
                                },
                            .poll = [] {}});
  }
  void TearDown() override {
    CloseInstallLog();
    RemovePageFiles();
    if (LibraryState.Page.PageFileHandle != 0) pc::dos::CloseFile(LibraryState.Page.PageFileHandle);
    pc::dos::SetConsoleSink({});
    pc::bios::SetKeySource({});
  }

  static void ResetLibrary() {
    LibraryState = LibraryStateRecord{};
    TempDirectory = TempDirectoryRecord{};
    PageFile = PageFileRecord{};
  }

  // The machine changed: the drive map follows it.
  void Reconfigure(const std::function<void(pc::machine::MachineConfig&)>& change) {
    pc.Configure(change);
    BuildDriveMap();
  }

  // Writes the library's volume files as NAME.PVL (one volume) or NAME.001 ... onto folders of
  // the machine (C's folder by default).
  void WriteLibrary(const kit::LibrarySpec& spec, const std::string& name,
                    const std::vector<std::string>& folders = {"C"}) {
    std::string error;
    std::vector<std::vector<std::uint8_t>> files = kit::BuildLibrary(spec, error);
    ASSERT_FALSE(files.empty()) << error;
    for (std::size_t v = 0; v < files.size(); ++v) {
      std::string file = name;
      if (files.size() > 1) file = name + "." + std::string(v + 1 < 10 ? "00" : "0") + std::to_string(v + 1);
      pc.Write(folders[v % folders.size()], file, std::string(files[v].begin(), files[v].end()));
    }
  }

  // The executor's temporary files (~MERIDUN.nnn) in a host folder of the machine ("C/APP").
  std::vector<std::string> TemporaryFilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pc.Host(folder), ec)) {
      const std::string name = AsciiUpperCased(entry.path().filename().string());
      const bool numbered = name.size() == 12 && std::all_of(name.begin() + 9, name.end(), [](char c) {
                              return c >= '0' && c <= '9';
                            });
      if (name.starts_with("~MERIDUN.") && numbered) names.push_back(name);
    }
    return names;
  }

  // The exit code when the call ended the run; none when it returned.
  static std::optional<int> EndOf(const std::function<void()>& call) { return ExitCodeOf(call); }

  // The script error number a console report showed, or 0.
  int ShownError() const {
    std::size_t at = console.find("Error Code ");
    return at == std::string::npos ? 0 : std::stoi(console.substr(at + 11, 4)) - 2000;
  }

  // The screen's characters, row after row, each row ended by a line break.
  static std::string ScreenText() {
    std::string text;
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) text += static_cast<char>(pc::bios::ReadCell(row * 80 + column) & 0xFF);
      text += '\n';
    }
    return text;
  }

  // Compiles the lines as the main script and runs them; the exit code when the run ended.
  std::optional<int> RunLines(const std::vector<std::string>& lines) {
    CompilerState = {};
    ScriptPosition.ListHead = BuildList(lines);
    if (std::optional<int> end = ExitCodeOf([] { CompileScript(); })) return end;
    return ExitCodeOf([] { RunStatementList(ScriptPosition.ListHead); });
  }

  TempMachine pc;
  std::deque<std::uint16_t> Keys;
  std::vector<std::string> screens;  // the screen at each key wait
  std::function<void(int wait)> onWait;  // called at each key wait (1, 2 ...) before its key
  std::string console;
};

}  // namespace meridune::test

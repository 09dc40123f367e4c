// Machines for the detection tests: a machine file written into a throw-away folder (with a
// folder per drive that names a root), loaded, and the PC brought up from it as a program finds it.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "meridune/engine/engine_state.h"
#include "meridune/script/run_settings.h"
#include "meridune/screen/critical_error.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/processor.h"
#include "platform/bios/speaker.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/dos/expanded_memory.h"
#include "platform/dos/memory.h"
#include "platform/machine/machine.h"

class MachineFile : public ::testing::Test {
 protected:
  std::string folder;

  void SetUp() override {
    meridune::ResetEngineState();
    std::string templ = (std::filesystem::temp_directory_path() / "brim-detect-XXXXXX").string();
    folder = mkdtemp(templ.data()) ? templ : std::string();
  }
  void TearDown() override {
    pc::dos::ResetDos();
    pc::machine::ResetMachine();
    BringUp();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }

  // Loads the machine file text; every `root = "x"` gets its folder. Fails the test on errors.
  bool Load(const std::string& toml) {
    std::regex root(R"re(root\s*=\s*"([^"]+)")re");
    for (std::sregex_iterator it(toml.begin(), toml.end(), root), end; it != end; ++it) {
      std::filesystem::create_directories(folder + "/" + (*it)[1].str());
    }
    std::string path = folder + "/machine.toml";
    std::ofstream(path) << toml;
    std::string error;
    bool ok = pc::machine::LoadMachineFile(path, error);
    EXPECT_TRUE(ok) << error;
    BringUp();
    return ok;
  }

  // Everything a program start reads from the machine, read again.
  static void BringUp() {
    pc::dos::ResetDos();
    pc::bios::ResetVideo();
    pc::bios::ResetKeyboard();
    pc::bios::ResetProcessor();
    pc::bios::ResetSpeaker();
    pc::bios::StartClock(false);
    pc::dos::ResetConsole();
    pc::dos::ResetProgramEnvironment();
    pc::dos::ResetMemory();
    pc::dos::ResetExpandedMemory();
    meridune::HardwareProfile = meridune::HardwareProfileRecord{};
    meridune::DriveMap.fill(meridune::DriveMapEntry{});
    meridune::DriveCounts = meridune::DriveCountsRecord{};
    meridune::RunSettings = meridune::RunSettingsRecord{};
    meridune::CriticalErrorState = meridune::CriticalErrorStateRecord{};
  }

  // Detection as start-up runs it; returns what the console showed.
  std::string Detect() {
    std::string console;
    pc::dos::SetConsoleSink([&](std::string_view text) { console += text; });
    meridune::DetectDosVersion();
    meridune::DetectHardware();
    pc::dos::SetConsoleSink({});
    return console;
  }

  // The map in short: "A21 C22" = letter, class, media of every present entry.
  static std::string MapText() {
    std::string out;
    for (int i = 0; i < 26; ++i) {
      const meridune::DriveMapEntry& e = meridune::DriveMap[i];
      if (e.DriveClass == meridune::kDriveAbsent && e.DriveMedia == meridune::kMediaUnknown) continue;
      if (!out.empty()) out += ' ';
      out += static_cast<char>('A' + i);
      out += static_cast<char>('0' + e.DriveClass);
      out += static_cast<char>('0' + e.DriveMedia);
    }
    return out;
  }
};

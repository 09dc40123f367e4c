// The file services on an emulated PC with the windows up: fixed drives C: and D:, a floppy A:,
// their drive map, the English messages and a key script whose waits are kept (the boxes' fixture).
#pragma once
#include <optional>
#include <string>

#include "meridune/script/compiler.h"
#include "meridune/script/conditions.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/drive_map.h"
#include "meridune/system/file_switches.h"
#include "platform/dos/dos.h"
#include "tests/support/box_fixture.h"
#include "tests/support/script_fixture.h"
#include "tests/support/temp_machine.h"

namespace meridune {

inline constexpr std::uint16_t kNWord = 0x314E;

class FileServicesTest : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    machine.emplace();
    machine->AddFixed('D', "D");
    machine->AddFloppy('A', {"disk1"});
    DriveMap[0] = {kDriveLocal, kMediaRemovable};
    DriveMap[2] = {kDriveLocal, kMediaFixed};
    DriveMap[3] = {kDriveLocal, kMediaFixed};
    Keys({});
  }
  void TearDown() override {
    machine.reset();
    DriveMap.fill(DriveMapEntry{});
    BoxTest::TearDown();
  }

  // The number of the first wait for a key whose screen shows text, or -1.
  int WaitShowing(const std::string& text) const {
    for (std::size_t i = 0; i < waits_.size(); ++i)
      if (RowWith(waits_[i], text) >= 0) return static_cast<int>(i);
    return -1;
  }
  static bool ScreenShows(const std::string& text) { return RowWith(Snapshot(), text) >= 0; }

  static std::uint8_t AttributesOf(const std::string& path) {
    std::uint8_t attributes = 0xFF;
    pc::dos::GetAttributes(path, attributes);
    return attributes;
  }
  static std::string CurrentPlace() {
    std::string directory;
    pc::dos::GetCurrentDirectory(0, directory);
    return std::string(1, static_cast<char>('A' + pc::dos::GetCurrentDrive())) + ":\\" + directory;
  }

  // C:\SRC with A.TXT, B.TXT and C.DAT, the source of the copy tests.
  void WriteSourceFiles() const {
    machine->Write("C", "SRC/A.TXT", "alpha");
    machine->Write("C", "SRC/B.TXT", "bravo");
    machine->Write("C", "SRC/C.DAT", "charlie");
  }

  // Compiles and runs lines as the main script, ended by "EndScript Quietly"; the exit code.
  int RunLines(std::vector<std::string> lines) {
    lines.push_back("EndScript Quietly");
    ScriptPosition.ListHead = test::BuildList(lines);
    const int compiled = ExitCodeOf([] { CompileScript(); });
    EXPECT_EQ(compiled, -1) << console_;
    if (compiled != -1) return compiled;
    return ExitCodeOf([] { RunScript(); });
  }

  std::optional<TempMachine> machine;
};

}  // namespace meridune

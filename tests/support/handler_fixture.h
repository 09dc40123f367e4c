// Runs compiled scripts in-process on an emulated PC with a virtual clock, the real command
// handlers in the table, and the handlers' state at its start values. The stub program is
// C:\TOOLS\STUB.EXE; C:\SHELL.COM, the stub too, stands in for the command processor when a test
// asks for it.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "meridune/library/copy_commands.h"
#include "meridune/screen/menu_commands.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/button_bindings.h"
#include "meridune/engine/command_handlers.h"
#include "meridune/script/conditions.h"
#include "meridune/script/support_information.h"
#include "meridune/machine/drive_map.h"
#include "meridune/system/machine_commands.h"
#include "meridune/system/program_execution.h"
#include "platform/bios/clock.h"
#include "platform/bios/speaker.h"
#include "platform/bios/video.h"
#include "platform/dos/environment.h"
#include "platform/machine/settings.h"
#include "tests/support/run_fixture.h"
#include "tests/support/program_machine.h"
#include "tests/support/temp_machine.h"

namespace meridune::test {

class HandlerTest : public RunTest {
 protected:
  void SetUp() override {
    pc::machine::ClearSettings();
    pc::machine::OverrideSetting("clock", "mode", "virtual");
    pc::bios::StartClock(false);
    RunTest::SetUp();
    CommandHandlers[IndexOf("Beep")] = HandleBeep;
    CommandHandlers[IndexOf("Delay")] = HandleDelay;
    pc::bios::ResetVideo();
    pc::bios::ResetSpeaker();
    InitButtonKeys();
    savedMenu_ = RunMenuOf;
    savedQueue_ = RunQueuedFilesOf;
  }
  void TearDown() override {
    RunMenuOf = savedMenu_;
    RunQueuedFilesOf = savedQueue_;
    pc::dos::ResetProgramEnvironment();
    RunTest::TearDown();
    pc::machine::ClearSettings();
  }

  // The stub on C:\TOOLS and the command processor; shellIsStub makes C:\SHELL.COM (the stub) the
  // COMSPEC instead.
  void UseProgramMachine(bool shellIsStub = false) { ASSERT_EQ(::UseProgramMachine(machine, shellIsStub), ""); }

  // Runs lines followed by EndScript: the error shown, as "2012 on line 1", or "" after a clean run.
  std::string RunToEnd(std::vector<std::string> lines) {
    console.clear();
    lines.push_back("EndScript");
    const int exitCode = Run(lines);
    std::string shown = ShownError();
    if (shown.empty() && exitCode != 0) return "exit " + std::to_string(exitCode);
    return shown;
  }

  // From now on each wait for a key keeps the screen in waits, then Enter is pressed.
  void KeepScreenAtWaits() {
    pc::bios::SetKeySource({.wait =
                                [this](std::string_view) {
                                  std::string screen;
                                  for (std::uint16_t cell : pc::bios::Cells()) screen += static_cast<char>(cell & 0xFF);
                                  waits.push_back(screen);
                                  pc::bios::TypeKey(0x1C0D);
                                },
                            .poll = [] {}});
  }

  TempMachine machine;
  std::vector<std::string> waits;  // the screen's characters at each wait, 25 rows of 80

 private:
  MenuRunner savedMenu_ = nullptr;
  QueuedFilesRunner savedQueue_ = nullptr;
};

}  // namespace meridune::test

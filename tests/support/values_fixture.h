// Value functions and assignments on an emulated PC: drive C: with a known label and free
// space, the clock at 2 January 1990, DOS 6.22 as start-up records it (6.20), and variables of
// each kind at level 0.
#pragma once
#include <string>

#include "meridune/script/assignment.h"
#include "meridune/engine/value_functions.h"
#include "meridune/machine/hardware_profile.h"
#include "meridune/system/program_execution.h"
#include "platform/bios/clock.h"
#include "platform/dos/dos.h"
#include "tests/support/temp_machine.h"
#include "tests/support/variables_fixture.h"

namespace meridune::test {

class ValuesTest : public VariablesTest {
 protected:
  void SetUp() override {
    VariablesTest::SetUp();
    machine.Configure([](pc::machine::MachineConfig& m) {
      m.drives[2]->label = "DISK1.ABC";
      m.drives[2]->totalBytes = 20000000;
      m.drives[2]->freeBytes = 1000000;
      // The date is the machine's, whatever clock a test before this one started.
      m.settings.push_back({"clock", "start", "1990-01-02 10:00:00"});
    });
    pc::bios::StartClock(false);
    HardwareProfile.DosMajor = 6;
    HardwareProfile.DosMinorTens = 20;
    LevelVariables& level0 = VariableTables.Levels[0];
    level0.Numbers = {{"[N]", 7}};
    level0.Directories = {{"[D]", "C:\\OLD", 1}};
    level0.Texts = {{"[T]", "hello", 2}, {"[Sum]", "1+1", 3}};
    level0.Logicals = {{"[L]", 0}};
  }

  // text expanded; "error 20nn" when a script error stopped it.
  std::string Expanded(std::string text) {
    console.clear();
    if (Expand(text)) return "error " + ShownError().substr(0, 4);
    return text;
  }

  // The assignment line carried out as the current statement: "" or the error shown.
  std::string Assign(const std::string& line) {
    StatementNode node;
    node.Text = line;
    ScriptPosition.CurrentStatement = &node;
    console.clear();
    const bool stopped = ExitCodeOf([] { AssignUserVariable(); }).has_value();
    ScriptPosition.CurrentStatement = nullptr;
    return stopped ? ShownError().substr(0, 4) : "";
  }

  TempMachine machine;
};

}  // namespace meridune::test

// Runs "If <condition>" as a script over a machine file and tells what the condition gave: "true",
// "false" or the script error shown ("E116").
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "meridune/screen/main_screen.h"
#include "meridune/script/conditions.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/variables_fixture.h"

namespace meridune::test {

// The machine fixture's start-up resets, for a test that is not a MachineFile.
struct MachineBringUp : MachineFile {
  static void Up() { BringUp(); }
};

class ConditionTest : public VariablesTest {
 protected:
  std::string folder;

  void SetUp() override {
    VariablesTest::SetUp();
    EvaluateIfConditionOf = EvaluateComparison;
    std::string templ = (std::filesystem::temp_directory_path() / "brim-conditions-XXXXXX").string();
    folder = mkdtemp(templ.data()) ? templ : std::string();
    LoadMachine("[drive.C]\nroot = \"c\"\n");
  }
  void TearDown() override {
    pc::dos::ResetDos();
    pc::machine::ResetMachine();
    MachineBringUp::Up();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    VariablesTest::TearDown();
  }

  // The host path of a DOS file of drive folder `drive` ("c").
  std::string Host(const std::string& drive, const std::string& rel = "") const {
    return folder + "/" + drive + (rel.empty() ? "" : "/" + rel);
  }

  // Loads a machine file (each `root = "x"` gets its folder) and runs start-up detection on it.
  void LoadMachine(const std::string& toml) {
    std::regex root(R"re(root\s*=\s*"([^"]+)")re");
    for (std::sregex_iterator it(toml.begin(), toml.end(), root), end; it != end; ++it)
      std::filesystem::create_directories(folder + "/" + (*it)[1].str());
    std::string path = folder + "/machine.toml";
    std::ofstream(path) << toml;
    std::string error;
    ASSERT_TRUE(pc::machine::LoadMachineFile(path, error)) << error;
    MachineBringUp::Up();
    LanguageModule.YesKey = 'Y';
    LanguageModule.NoKey = 'N';
    pc::dos::SetConsoleSink([](std::string_view) {});
    DetectDosVersion();
    DetectHardware();
    DetectAnsiDriver();
    pc::dos::SetConsoleSink([this](std::string_view bytes) { console.append(bytes); });
  }

  // Runs run; the script error that ended the run ("E116"), or "ok" when it did not end it.
  std::string ErrorOf(const std::function<void()>& run) {
    console.clear();
    if (!ExitCodeOf(run)) return "ok";
    std::size_t code = console.find("Error Code ");
    if (code == std::string::npos) return "ended: " + console;
    return "E" + std::to_string(std::stoi(console.substr(code + 11, 4)) - 2000);
  }

  // One value function, name, that becomes value wherever it stands.
  static void StandInValueFunction(std::string name, std::string value) {
    StandIn() = {std::move(name), std::move(value)};
    ValueFunctionPassOf = [](std::string& piece) {
      std::size_t at = piece.find(StandIn().first);
      if (at == std::string::npos) return false;
      piece.replace(at, StandIn().first.size(), StandIn().second);
      return true;
    };
  }
  static std::pair<std::string, std::string>& StandIn() {
    static std::pair<std::string, std::string> standIn;
    return standIn;
  }

  // values: variable name and value, set after the script is compiled.
  std::string Decide(const std::string& condition,
                     const std::vector<std::pair<std::string, std::string>>& values = {}) {
    console.clear();
    Marks.clear();
    VariableTables = {};
    std::optional<int> started = Start({"If " + condition, "Beep yes", "EndIf", "EndScript"});
    if (started) return "compile: " + console;
    for (const auto& [name, value] : values) SetVariableValue(name, value);
    ExitCodeOf([] { RunScript(); });
    std::size_t code = console.find("Error Code ");
    if (code != std::string::npos) return "E" + std::to_string(std::stoi(console.substr(code + 11, 4)) - 2000);
    return Marks.empty() ? "false" : "true";
  }
};

}  // namespace meridune::test

// Loading modules from files on an emulated PC: a .LRM file, a module inside a container, and the
// refusals with their console line and exit code.
#include <gtest/gtest.h>

#include "meridune/engine/engine_state.h"
#include "tests/support/module_fixture.h"
#include "tests/support/temp_machine.h"

namespace {

using namespace language_test;

// Keeps every byte, zeros included, because the length comes from the range and not from a
// terminator.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Holds the English module as raw bytes only. Each test writes it to the emulated drive under the
// name it needs and loads it from there.
class ModuleFile : public ::testing::Test {
 protected:
  void SetUp() override {
    meridune::ResetEngineState();
    english_ = ReadHostFile(BRIM_BIN_DIR "/ENGLISH.LRM");
    ASSERT_FALSE(english_.empty());
  }
  TempMachine pc;
  Bytes english_;
};

TEST_F(ModuleFile, LoadsALanguageFile) {
  pc.Write("C", "LANG/ENGLISH.LRM", Text(english_));
  EXPECT_TRUE(meridune::LoadLanguageModuleFile("c:\\lang\\english.lrm", true));
  EXPECT_TRUE(meridune::LanguageModule.ModuleLoaded);
  EXPECT_EQ(meridune::FetchMessage(0), "Shall we speak English?");
  // A missing file gives false and leaves the loaded module in service.
  EXPECT_FALSE(meridune::LoadLanguageModuleFile("C:\\LANG\\FRENCH.LRM", false));
  EXPECT_EQ(meridune::FetchMessage(190), "Let's speak English");
}

TEST_F(ModuleFile, LoadsTheModuleInsideAContainer) {
  // The filler in front has the length that ModuleOffset is set to below. The bytes behind the
  // module show that loading does not depend on the file ending there.
  pc.Write("C", "INSTALL.EXE", std::string(1234, 'M') + Text(english_) + std::string(48, 'T'));
  pc::dos::Handle file = 0;
  ASSERT_EQ(pc::dos::OpenFile("C:\\INSTALL.EXE", pc::dos::kOpenRead, file), 0);
  meridune::LanguageModule.ModuleOffset = 1234;
  meridune::LoadLanguageModule(file, true);
  // The test opened this handle and closes it itself, unlike the loads by file name.
  pc::dos::CloseFile(file);
  EXPECT_EQ(meridune::LanguageModule.MessageCount, 222);
  EXPECT_EQ(meridune::FetchMessage(165), "Unrecognized error");
}

TEST_F(ModuleFile, SpeakReplacesTheModule) {
  std::vector<Lines> german = English();
  // Message 2 supplies the yes key. The lower case letter must arrive in YesKey as 'J'.
  german[2] = {"j"};
  german[190] = {"Sprechen wir Deutsch"};
  pc.Write("C", "ENGLISH.LRM", Text(english_));
  pc.Write("C", "GERMAN.LRM", Text(MakeModule(german)));
  ASSERT_TRUE(meridune::LoadLanguageModuleFile("C:\\ENGLISH.LRM", true));
  // Taken before the change and compared after it, to show that fetched lines do not follow the
  // module.
  const meridune::MessageLines before = meridune::FetchMessageLines(190);
  ASSERT_TRUE(meridune::LoadLanguageModuleFile("C:\\" + meridune::SpeakFileName("german"), false));
  EXPECT_EQ(meridune::FetchMessage(190), "Sprechen wir Deutsch");
  EXPECT_EQ(meridune::LanguageModule.YesKey, 'J');
  EXPECT_EQ(before, meridune::MessageLines{"Let's speak English"});
}

// A damaged module ends the run with 255 and its error line, at start-up and at a Speak alike;
// the file is closed either way.
TEST_F(ModuleFile, RefusalsEndTheRun) {
  // Builds an otherwise good English module with just the one kind of damage that the caller sets.
  auto damaged = [&](auto set) {
    kit::ModuleDamage damage;
    set(damage);
    return Text(MakeModule(English(), damage));
  };
  struct Case {
    const char* name;
    std::string module;
    int code;
  };
  // The code tells how far loading came: 2231 for the tag, 2232 for the index, and 2233 for
  // everything that goes wrong with the packed text.
  const std::vector<Case> cases = {
      {"tag [lrm]", damaged([](kit::ModuleDamage& d) { d.badTag = true; }), 2231},
      {"index cut short", damaged([](kit::ModuleDamage& d) { d.shortIndex = true; }), 2232},
      {"packed byte flipped", damaged([](kit::ModuleDamage& d) { d.flippedByte = true; }), 2233},
      {"no end symbol", damaged([](kit::ModuleDamage& d) { d.noEndSymbol = true; }), 2233},
      {"wrong CRC", damaged([](kit::ModuleDamage& d) { d.wrongCrc = true; }), 2233},
      {"too much text", damaged([](kit::ModuleDamage& d) { d.overLongOutput = true; }), 2233},
  };
  pc.Write("C", "ENGLISH.LRM", Text(english_));
  // Five rounds of six modules, each refused twice, make sixty refusals. Handles left open by them
  // would pile up, and the load after the loop must still be able to open its file.
  for (int round = 0; round < 5; ++round) {
    for (const Case& c : cases) {
      pc.Write("C", "BAD.LRM", c.module);
      for (bool first : {true, false}) {
        if (!first) {
          // A refusal drops the module in memory, so a good one is loaded again before each Speak.
          // This comes before the console capture, which then holds the error line alone.
          ASSERT_TRUE(meridune::LoadLanguageModuleFile("C:\\ENGLISH.LRM", true));
        }
        ConsoleCapture console;
        EXPECT_EQ(ExitCodeOf([&] { meridune::LoadLanguageModuleFile("C:\\BAD.LRM", first); }), 255) << c.name;
        EXPECT_EQ(console.text(), "\nError Code " + std::to_string(c.code) + "\n") << c.name;
        // The old module is gone: nothing of it can be served.
        if (!first) {
          EXPECT_EQ(meridune::FetchMessage(0), "") << c.name;
        }
      }
    }
  }
  EXPECT_TRUE(meridune::LoadLanguageModuleFile("C:\\ENGLISH.LRM", true));
}

}  // namespace

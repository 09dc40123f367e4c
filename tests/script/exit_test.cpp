// Checked allocation on the emulated PC's DOS memory, and the exit handler on every way out: the
// out-of-memory report, the exit message, the keyboard, the screen and the page files.
#include <gtest/gtest.h>

#include "kit/container_writer.h"
#include "meridune/screen/screen_start.h"
#include "meridune/engine/engine_state.h"
#include "meridune/engine/start_engine.h"
#include "tests/script/errors_fixture.h"

namespace meridune::test {
namespace {

const std::string kOutOfMemoryReport =
    "\nSorry, but not enough memory is available.  Temporary\nunloading of any memory resident programs may "
    "help.\n";

class Exit : public ErrorsTest {
 protected:
  // The next test gets the DOS memory a fresh PC has.
  void TearDown() override {
    ErrorsTest::TearDown();
    pc::dos::ResetMemory();
  }
  // DOS has paragraphs * 16 bytes free in its largest block.
  static void FreeMemory(int paragraphs) {
    pc::machine::OverrideSetting("dos", "free_paragraphs", std::to_string(paragraphs));
    pc::dos::ResetMemory();
  }
  // Runs body, then the exit handler as start-up runs it; the exit code.
  std::optional<int> EndWithCleanup(const std::function<void()>& body) {
    return test::ExitCodeOf([&] {
      try {
        body();
      } catch (const pc::ProgramEnd&) {
        ExitCleanup();
        throw;
      }
    });
  }
};

TEST_F(Exit, CheckedAllocFailsOnTheDosMemoryBudget) {
  struct Case {
    const char* what;
    int freeParagraphs;
    std::size_t size;
    bool assigned;
    std::optional<int> end;
  } cases[] = {
      {"fits exactly", 10, 160, false, std::nullopt},
      {"one byte more than DOS has", 10, 161, false, 255},
      {"with an assigned exit code", 10, 161, true, 7},
      {"above 16 bits, never cut", 34000, 65536, false, 255},
      {"the largest size", 34000, 65535, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SetUp();
    FreeMemory(c.freeParagraphs);
    if (c.assigned) {
      RunSettings.ExitCode = 7;
      RunSettings.ExitCodeAssigned = 1;
    }
    std::vector<std::uint8_t> block;
    EXPECT_EQ(test::ExitCodeOf([&] { block = CheckedAlloc(c.size); }), c.end) << c.what;
    EXPECT_EQ(OutOfMemory, c.end.has_value()) << c.what;
    if (!c.end) {
      EXPECT_EQ(block.size(), c.size) << c.what;
      FreeBlock(block);
      EXPECT_TRUE(block.empty()) << c.what;
    }
  }
}

TEST_F(Exit, EveryOutOfMemoryPathReportsAtTheEnd) {
  struct Case {
    const char* what;
    bool windows;
    bool nullBlock;  // CheckAllocated of a null pointer, else CheckedAlloc past the budget
    bool assigned;
    int exitCode;
    std::string console;
  } cases[] = {
      {"null block before the windows", false, true, false, 255, "\nError Code: 126\n\n"},
      {"null block before the windows, code assigned", false, true, true, 7, "\nError Code: 126\n\n"},
      {"null block with the windows up", true, true, false, 255, kOutOfMemoryReport + "\n"},
      {"budget before the windows", false, false, false, 255, kOutOfMemoryReport + "\n"},
      {"budget with the windows up, code assigned", true, false, true, 7, kOutOfMemoryReport + "\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    FreeMemory(4);
    if (c.windows) WindowsUp();
    if (c.assigned) {
      RunSettings.ExitCode = 7;
      RunSettings.ExitCodeAssigned = 1;
    }
    int* none = nullptr;
    EXPECT_EQ(EndWithCleanup([&] { c.nullBlock ? (void)CheckAllocated(none) : (void)CheckedAlloc(100); }),
              c.exitCode)
        << c.what;
    EXPECT_EQ(console, c.console) << c.what;
    EXPECT_FALSE(WindowingUp) << c.what;
  }
}

TEST_F(Exit, AFullWindowStackIsReportedAsLackOfMemory) {
  WindowsUp();
  EXPECT_EQ(EndWithCleanup([] {
              for (int i = 0; i < 26; ++i) OpenBox(1, 1, {"box"}, 0x3F00);
            }),
            255);
  EXPECT_EQ(console, kOutOfMemoryReport + "\n");
}

TEST_F(Exit, WithoutAModuleTheReportHasNoText) {
  LanguageModule.ModuleLoaded = false;
  EXPECT_EQ(EndWithCleanup([] { StopOutOfMemory(); }), 255);
  EXPECT_EQ(console, "\n");
  LoadEnglishModule();
}

TEST_F(Exit, CleanupOnEveryWayOut) {
  machine.Write("C", "MDTEMP/SWAPFILE.HDR", "pages");
  machine.Write("C", "MDTEMP/OTHER.TMP", "more");
  PageFile.SwapFilePath = "C:\\MDTEMP\\SWAPFILE.HDR";
  PageFile.TempDirectory = "C:\\MDTEMP";
  Screen.ExitMessage = "Thank you for installing.";
  pc::bios::TypeKey('a');
  pc::bios::TypeKey('b');
  SetCursorVisible(false);
  EXPECT_EQ(EndWithCleanup([] { pc::EndProgram(0); }), 0);
  EXPECT_EQ(console, "\nThank you for installing.\n\n");
  EXPECT_EQ(pc::bios::TypeAheadCount(), 0u) << "typeahead dropped";
  EXPECT_TRUE(pc::bios::CursorVisible());
  EXPECT_FALSE(std::filesystem::exists(machine.Host("C/MDTEMP"))) << "page file and its directory removed";
  EXPECT_EQ(PageFile.TempDirectory, "");
}

TEST_F(Exit, ClearedScreenPutsTheCursorInTheCorner) {
  Screen.MainBorderStyle = kFrameDouble;
  InitWindowing();
  ScreenRunState.ClearScreenOnExit = true;
  EXPECT_EQ(EndWithCleanup([] { pc::EndProgram(0); }), 0);
  for (int p = 0; p < 80; ++p) ASSERT_EQ(pc::bios::ReadCell(p), 0x0720) << p;
  int row = -1, column = -1;
  pc::bios::GetCursorPosition(&row, &column, nullptr, nullptr);
  // The final line feed of the exit moves the cursor one row down from the corner.
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 0));
}

// Whole runs on an emulated PC whose screen shows a DOS prompt before the engine starts.
class WholeRunExit : public Exit {
 protected:
  int Start(const std::string& script) {
    ResetEngineState();
    kit::ContainerParts parts;
    parts.leading.assign(3000, 'M');
    parts.script = script;
    parts.languageModule = EnglishModule();
    std::vector<std::uint8_t> container = kit::BuildContainer(parts);
    machine.Write("C", "INSTALL.EXE", std::string(container.begin(), container.end()));
    return test::ExitCodeOf([] { StartEngine(std::vector<std::string>{"C:\\INSTALL.EXE"}); }).value_or(-1);
  }
  void DosScreen() {
    pc::machine::OverrideSetting("hardware", "dos_screen", "C:\\>INSTALL\n");
    pc::machine::OverrideSetting("hardware", "dos_screen_cursor", "1,0");
    pc::bios::ResetVideo();
  }
};

TEST_F(WholeRunExit, AScriptErrorLeavesTheDosScreenAsItWas) {
  DosScreen();
  Keys = {'x'};
  EXPECT_EQ(Start("Beep\r\n[BootDrive] := cd\r\nEndScript\r\n"), 31);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0][0], "On script line 2 we had a problem:");
  EXPECT_EQ(boxes[0][2], "Error Code 2016");
  // Every cell as the windowing found it (the exit's line feed writes none).
  auto after = pc::bios::Cells();
  EXPECT_TRUE(std::equal(after.begin(), after.end(), ScreenRunState.SavedDosScreen.begin()));
  EXPECT_EQ(pc::bios::ReadCell(0) & 0xFF, 'C');
  EXPECT_EQ(console, "\nINSTALL\n\n\x1b[9;9H\n") << "the report went to the box, not to the console";
  EXPECT_TRUE(pc::bios::CursorVisible());
  EXPECT_TRUE(pc::bios::Video().blink);
}

TEST_F(WholeRunExit, OutOfMemoryWhileTheModuleLoads) {
  FreeMemory(8);  // 128 bytes: less than the module's index
  EXPECT_EQ(Start("EndScript\r\n"), 255);
  EXPECT_EQ(console, "\nINSTALL\n\n") << "no message can be shown before the module is loaded";
}

}  // namespace
}  // namespace meridune::test

/*
 * Runs the program's window side on the emulated Windows and judges it by the event log, the
 * console text and the exit code. The fixture starts Windows and adds the resources before each
 * test; the message loop test needs no drives and starts Windows itself.
 */
#include "tools/winimend/ini_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/console.h"
#include "platform/windows/window.h"
#include "tests/winimend/test_machine.h"
#include "tools/winimend/resources.h"

namespace {

namespace win = pc::windows;

class IniWindowTest : public winimend_test::MachineTest {
 protected:
  // The base class must build the machine first, since the rest runs on it.
  void SetUp() override {
    MachineTest::SetUp();
    win::StartWindows();
    winimend::AddIniResources();
  }
};

// The drives hold no settings files, so the update fails, yet the exit code is 0. The program may
// end by return or by a ProgramEnd exception; both paths set exitCode.
TEST_F(IniWindowTest, FailureIsShownOnConsoleAndWindowsEndsAnyway) {
  std::string console;
  pc::dos::SetConsoleSink([&](std::string_view bytes) { console += bytes; });
  int exitCode = -1;
  try {
    winimend::RunWinimend(pc::DosCommandLine{{"C:\\WINIMEND.EXE"}, ""});
  } catch (const pc::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  // The sink refers to the local string and must not outlive it.
  pc::dos::SetConsoleSink({});
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(console, "Z:\\windows\\win.ini: File Not Found!\r\n");
  EXPECT_EQ(win::EventLog().back(), "ExitWindows 0 0");
}

// Registering the class beforehand makes WinMain's own attempt fail, so the log holds just the
// first registration.
TEST_F(IniWindowTest, ClassThatCannotBeRegisteredEndsWithoutUpdate) {
  ASSERT_TRUE(winimend::RegisterIniClass(1));
  EXPECT_EQ(winimend::WinMain(1, 0, "", win::SW_SHOWNORMAL), 0);
  EXPECT_EQ(win::EventLog(), std::vector<std::string>{"RegisterClass Ini"});
}

TEST_F(IniWindowTest, AboutBoxIsAnsweredWithItsButton) {
  ASSERT_TRUE(winimend::RegisterIniClass(1));
  win::HWND window = win::CreateWindow(winimend::kIniClass, winimend::kIniTitle, 0, 0, 0, 0, 0, 0,
                                       0, 1);
  win::SendMessage(window, win::WM_COMMAND, winimend::kHelpCommand, 0);
  EXPECT_EQ(win::EventLog().back(), "DestroyWindow dialog AboutBox");
}

// With the queue empty, GetMessage gives WM_QUIT again instead of waiting forever.
TEST(MessageLoop, EndsOnQuitAndWhenNothingCanArrive) {
  win::StartWindows();
  win::PostQuitMessage(3);
  win::MSG message;
  EXPECT_FALSE(win::GetMessage(message, 0, 0, 0));
  EXPECT_EQ(message.wParam, 3);
  EXPECT_FALSE(win::GetMessage(message, 0, 0, 0));
  EXPECT_EQ(message.message, win::WM_QUIT);
}

}  // namespace

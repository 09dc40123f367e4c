// The orderly end of a run: the closing reminders in their order, and the exit code.
#include <gtest/gtest.h>

#include "meridune/script/exit_script.h"
#include "meridune/script/run_settings.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

// Drives ExitScript through a table of end states and checks which reminders wait for a key, in
// which order, and the code the run ends with. A row sets the completion status, the queue count,
// the modified files and any assigned code, then the recorded waits_ are compared with the
// expected texts. QueuedFileCountOf is a replaceable pointer, so the fixture keeps the original in
// saved_ and TearDown puts it back; otherwise the fixed count of 2 would reach later tests.
std::uint32_t TwoQueued() { return 2; }

class ExitRoutine : public FileServicesTest {
 protected:
  void TearDown() override {
    QueuedFileCountOf = saved_;
    FileServicesTest::TearDown();
  }
  std::uint32_t (*saved_)() = QueuedFileCountOf;
};

TEST_F(ExitRoutine, RemindersInTheirOrderThenTheExitCode) {
  const std::string notComplete = "The installation process is not complete.";
  const std::string notInstalled = "Some files were selected but not installed.";
  const std::string reboot = "Please remember to reboot your computer.";
  const struct {
    const char* name;
    std::uint8_t status;
    bool queued;
    std::uint8_t modified;
    bool quietly;
    int assigned;  // -1: no exit code assigned
    std::vector<std::string> shown;
    int exitCode;
  } cases[] = {
      {"all three", 1, true, ConfigSysModified, false, -1, {notComplete, notInstalled, reboot}, 0},
      {"the assigned code", 1, true, ConfigSysModified, false, 7, {notComplete, notInstalled, reboot}, 7},
      {"a backup alone asks for the reboot", 2, false, 0x20, false, -1, {reboot}, 0},
      {"finished, nothing queued or modified", 2, false, 0, false, -1, {}, 0},
      {"quietly", 1, true, ConfigSysModified, true, 3, {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CompletionStatus = c.status;
    QueuedFileCountOf = c.queued ? TwoQueued : saved_;
    SystemFileEditState.ModifiedFiles = c.modified;
    RunSettings.ExitCodeAssigned = c.assigned >= 0;
    // For -1 the cast stores 255, but ExitCodeAssigned is false then, and the expected code 0
    // shows that the stored number is ignored.
    RunSettings.ExitCode = static_cast<std::uint8_t>(c.assigned);
    Keys(std::vector<std::uint16_t>(c.shown.size(), kEnterWord));
    EXPECT_EQ(ExitCodeOf([&] { ExitScript(c.quietly); }), c.exitCode);
    // An ASSERT, because the loop below indexes waits_ by the expected texts.
    ASSERT_EQ(waits_.size(), c.shown.size());
    for (std::size_t i = 0; i < c.shown.size(); ++i) EXPECT_GE(RowWith(waits_[i], c.shown[i]), 0) << i;
  }
}

}  // namespace
}  // namespace meridune

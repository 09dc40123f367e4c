/*
 * Checks that settings files survive a disk that fills up or fails to read in the middle of an
 * update. The fixture learns the cluster size of drive C, and the tests use it to make files that
 * fill a cluster and to leave an exact number free. Each test then compares the bytes on the drive
 * with those from before.
 */
#include "tools/winimend/update_ini_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/windows/profile.h"
#include "platform/windows/window.h"
#include "tests/winimend/test_machine.h"

namespace {

// Windows is started here because the tests read its event log.
class DiskFaultTest : public winimend_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    pc::windows::StartWindows();
    pc::dos::DiskFreeSpace space;
    // DOS counts drives from 1 for A, so 3 is C; the machine's drives array counts from 0, so the
    // same drive is index 2 there.
    ASSERT_EQ(pc::dos::GetDiskFreeSpace(3, space), pc::dos::kOk);
    cluster_ = size_t{space.sectorsPerCluster} * space.bytesPerSector;
  }

  // A settings file of exactly one cluster, so that any growth needs another; a key added to
  // [windows] changes its first bytes.
  std::string OneClusterIni() const {
    std::string text = "[windows]\r\nload=\r\n[fill]\r\nf=";
    // The 2 is the closing CR LF. With clusters of 2048 bytes, the 28 bytes before the fill leave
    // 2018 letters, and the total is 2048. A cluster under 30 bytes would make the subtraction
    // wrap.
    text += std::string(cluster_ - text.size() - 2, 'a');
    return text + "\r\n";
  }

  // Counts in whole clusters, as a file takes up disk space.
  void LeaveFreeClusters(size_t clusters) {
    machine_->Configure([&](pc::machine::MachineConfig& config) {
      config.drives[2]->freeBytes = clusters * cluster_;
    });
  }

  std::vector<std::string> MessageBoxes() const {
    std::vector<std::string> boxes;
    // Matches only at the start of the event, so the order of the boxes is kept and other events
    // drop out.
    for (const std::string& event : pc::windows::EventLog())
      if (event.rfind("MessageBox ", 0) == 0) boxes.push_back(event);
    return boxes;
  }

  size_t cluster_ = 0;
};

TEST_F(DiskFaultTest, FullDiskWhileRecreatingWinIniPutsItBack) {
  std::string winIni = OneClusterIni();
  machine_->Write("C", "WINDOWS/WIN.INI", winIni);
  machine_->Write("C", "WINADD.INI", "[windows]\r\nrun=agent.exe\r\n");
  // winini.sav, win2.ini and win2.ini's growth by the merge: then the disk is full.
  LeaveFreeClusters(3);
  EXPECT_EQ(winimend::UpdateIniFiles(0, 0), -1);
  EXPECT_EQ(MessageBoxes(),
            std::vector<std::string>{"MessageBox \"C:\\windows\\win.ini\" \"File Write Error!\""});
  EXPECT_EQ(machine_->Read("C", "WINDOWS/WIN.INI"), winIni);
  EXPECT_EQ(machine_->Read("C", "WINDOWS/WININI.SAV"), winIni);
}

// Here space is no concern, so the file is small; the fault is set on the work file, by its path
// without the drive.
TEST_F(DiskFaultTest, ReadErrorWhileRecreatingWinIniPutsItBack) {
  std::string winIni = "[windows]\r\nload=\r\n";
  machine_->Write("C", "WINDOWS/WIN.INI", winIni);
  machine_->Write("C", "WINADD.INI", "[windows]\r\nrun=agent.exe\r\n");
  machine_->Configure([](pc::machine::MachineConfig& config) {
    config.drives[2]->faults.failRead = {"\\WINDOWS\\WIN2.INI"};
  });
  EXPECT_EQ(winimend::UpdateIniFiles(0, 0), -1);
  EXPECT_EQ(MessageBoxes(),
            std::vector<std::string>{"MessageBox \"C:\\windows\\win2.ini\" \"File Read Error!\""});
  EXPECT_EQ(machine_->Read("C", "WINDOWS/WIN.INI"), winIni);
}

// Adding "run=x" to a full cluster needs a second one, and none is free.
TEST_F(DiskFaultTest, ProfileWriteOnFullDiskLeavesFileAsItWas) {
  std::string text = OneClusterIni();
  machine_->Write("C", "WIN.INI", text);
  LeaveFreeClusters(0);
  EXPECT_FALSE(pc::windows::WritePrivateProfileString("windows", "run", "x", "C:\\WIN.INI"));
  EXPECT_EQ(machine_->Read("C", "WIN.INI"), text);
}

}  // namespace

// A fresh emulated PC for each test: drives C, D and E on empty folders, C:\ current.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace winimend_test {

void StartTestMachine();
// Copies each folder of `tree` named by a drive letter onto that drive.
void LoadDrives(const std::filesystem::path& tree);
// Every file on the drives, by DOS path in upper case ("D:\WINDOWS\WIN.INI"), with its bytes.
std::map<std::string, std::string> DriveFiles();

class MachineTest : public testing::Test {
 protected:
  void SetUp() override { StartTestMachine(); }
};

}  // namespace winimend_test

// A fresh emulated PC for each test: drives C, D and E on empty folders, C:\ current.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/support/temp_machine.h"

namespace winimend_test {

class MachineTest : public testing::Test {
 protected:
  void SetUp() override;

  // Copies each folder of `tree` named by a drive letter onto that drive, names in upper case.
  void LoadDrives(const std::filesystem::path& tree);
  // Every file on the drives, by DOS path in upper case ("D:\WINDOWS\WIN.INI"), with its bytes.
  std::map<std::string, std::string> DriveFiles() const;

  std::unique_ptr<TempMachine> machine_;
};

}  // namespace winimend_test

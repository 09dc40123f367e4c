// A temporary machine for menugraft's runs: drive folders on the host, files put there and read
// back, and menugraft run in-process with its console captured.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/console.h"
#include "platform/program.h"
#include "tools/menutable/menugraft.h"

namespace menutable_test {

struct DriveSpec {
  char letter;
  const char* media;  // "fixed", "removable" or "remote"
};

class MenuMachine {
 public:
  explicit MenuMachine(const std::vector<DriveSpec>& drives);
  ~MenuMachine();

  std::filesystem::path Host(char drive, const std::string& path) const;
  void Put(char drive, const std::string& path, const std::vector<uint8_t>& bytes) const;
  void Put(char drive, const std::string& path, const std::string& text) const;
  void MakeDirectory(char drive, const std::string& path) const;
  std::vector<uint8_t> Get(char drive, const std::string& path) const;
  // Sets the file's modification time to noon of the day (UTC, as the tests run with TZ=UTC).
  void SetDate(char drive, const std::string& path, int year, int month, int day) const;

  struct Result {
    int exitCode = -1;
    std::string console;
  };
  Result Menugraft(const std::vector<std::string>& arguments) const;

 private:
  std::filesystem::path root_;
};

}  // namespace menutable_test

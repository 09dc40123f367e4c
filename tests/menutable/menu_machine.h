// A temporary machine for the table layer, menugraft and slotmend: drives of the kinds asked for,
// files put on them and read back, the DOS environment, and the programs run in-process with their
// console captured.
#pragma once
#include <string>
#include <vector>

#include "platform/program.h"
#include "tests/support/temp_machine.h"

namespace menutable_test {

struct DriveSpec {
  char letter;
  const char* media;  // "fixed", "removable" or "remote"
};

class MenuMachine {
 public:
  explicit MenuMachine(const std::vector<DriveSpec>& drives);

  // The host file behind a DOS path (without drive) on the drive.
  std::string Host(char drive, const std::string& path) const;
  void Put(char drive, const std::string& path, const std::vector<uint8_t>& bytes) const;
  void Put(char drive, const std::string& path, const std::string& text) const;
  void MakeDirectory(char drive, const std::string& path) const;
  std::vector<uint8_t> Get(char drive, const std::string& path) const;
  // Sets the file's modification time to noon of the day (UTC: the tests run with TZ=UTC).
  void SetDate(char drive, const std::string& path, int year, int month, int day) const;

  // Writes to the file fail as on a bad disk.
  void FailWrites(char drive, const std::string& path);
  // Reads of the file fail as on a bad disk.
  void FailReads(char drive, const std::string& path);
  // The drive is full once programs have added this many bytes to it.
  void FullAfter(char drive, uint64_t bytes);
  // Sets a variable of the DOS environment.
  void SetEnvironment(const std::string& name, const std::string& value);

  struct Result {
    int exitCode = -1;
    std::string console;
  };
  Result Menugraft(const std::vector<std::string>& arguments) const;
  Result Slotmend(const std::vector<std::string>& arguments) const;

 private:
  Result Run(const pc::DosMain& dosMain, const std::string& program,
             const std::vector<std::string>& arguments) const;

  TempMachine machine_;
};

}  // namespace menutable_test

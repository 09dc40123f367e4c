// A temporary machine for the program-execution tests: drives C: and D: on fresh folders, the
// stub program on C:\TOOLS mapped through [programs], the command processor as COMSPEC, and the
// console captured.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/console.h"
#include "platform/dos/environment.h"
#include "platform/dos/memory.h"
#include "platform/machine/machine.h"

// Each test has its own folder and console buffer, but the host's current directory, the machine
// and the program environment belong to the whole process, so TearDown has to put them back.
class ExecFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so it needs a string of its own that can be
    // changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "exec-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    // ShellTextIsOnlyEverText relies on this: a host shell started from here would leave its files
    // in folder_, where HostExists looks.
    std::filesystem::current_path(folder_);
    HostFile("c/COMMAND.COM", "");
    HostFile("c/TOOLS/STUB.EXE", "");
    std::filesystem::create_directories(folder_ / "c/DOS");
    std::filesystem::create_directories(folder_ / "d");
    UseMachine("");
    pc::dos::SetConsoleSink([this](std::string_view bytes) { console_ += bytes; });
  }

  void TearDown() override {
    // The sink holds a pointer to this fixture, so it must be gone before the fixture is.
    pc::dos::SetConsoleSink({});
    pc::machine::ResetMachine();
    pc::dos::ResetProgramEnvironment();
    // Step out of the folder before it is removed.
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Writes the machine file with extra TOML lines and loads it.
  void UseMachine(const std::string& extra, const std::string& environment = "") {
    // The extra text lands directly under [programs]: lines without a header add programs, and a
    // header starts a table of its own. The environment text extends [environment] in the same
    // way.
    std::ofstream file(folder_ / "machine.toml");
    file << "[dos]\nversion = \"5.00\"\ncurrent_drive = \"C\"\n"
         << "[environment]\nCOMSPEC = 'C:\\COMMAND.COM'\nPATH = 'C:\\DOS;C:\\TOOLS'\n"
         << environment << "[drive.C]\nroot = \"c\"\n[drive.D]\nroot = \"d\"\n"
         << "[programs]\n\"STUB.EXE\" = \"" << BRIM_BIN_DIR << "/dosstub\"\n"
         << extra;
    // Closing flushes the text to disk before the loader opens the file.
    file.close();
    std::string error;
    ASSERT_TRUE(pc::machine::LoadMachineFile((folder_ / "machine.toml").string(), error)) << error;
    pc::dos::ResetProgramEnvironment();
    pc::dos::ResetMemory();
  }

  void HostFile(const std::string& relative, const std::string& contents) {
    std::filesystem::path p = folder_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contents;
  }

  std::string ReadHostFile(const std::string& relative) {
    std::ifstream in(folder_ / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  bool HostExists(const std::string& relative) {
    return std::filesystem::exists(folder_ / relative);
  }

  // Empties the buffer as well, so each check sees only what was printed since the last call.
  std::string TakeConsole() {
    std::string out = console_;
    console_.clear();
    return out;
  }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
  std::string console_;
};

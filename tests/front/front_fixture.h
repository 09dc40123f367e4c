// Runs code on the emulated PC under the headless front end, with a key script, and collects the
// exit code and the transcript.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/front/front_end.h"
#include "platform/machine/settings.h"
#include "platform/program.h"

struct FrontRun {
  int exitCode = 0;
  std::string transcript;
  std::string errors;  // standard error
};

class FrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::machine::ClearSettings();
    pc::machine::OverrideSetting("clock", "start", "1993-06-15 09:30:00");
    dir_ = std::filesystem::temp_directory_path() /
           ("front_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    pc::front::StopFrontEnd();
    std::filesystem::remove_all(dir_);
    pc::machine::ClearSettings();
  }

  std::string WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Starts the front end with the key script, runs body as a program's main, stops it.
  FrontRun Run(const std::string& keys, const std::function<int()>& body, bool attributes = false) {
    pc::front::FrontOptions options;
    options.screen = pc::front::ScreenKind::kNone;
    options.keyScript = WriteFile("keys.txt", keys);
    options.transcript = (dir_ / "transcript.txt").string();
    options.transcriptAttributes = attributes;
    FrontRun run;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    try {
      pc::front::StartFrontEnd(options);
      run.exitCode = body();
    } catch (const pc::ProgramEnd& end) {
      run.exitCode = end.exitCode;
    }
    pc::front::StopFrontEnd();
    stdout_ = ::testing::internal::GetCapturedStdout();
    run.errors = ::testing::internal::GetCapturedStderr();
    std::ifstream in(options.transcript, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.transcript = text.str();
    return run;
  }

  std::filesystem::path dir_;
  std::string stdout_;
};

// The block of the transcript that follows the given header line, up to the next header.
inline std::string TranscriptEntry(const std::string& transcript, const std::string& header) {
  size_t start = transcript.find(header);
  if (start == std::string::npos) return {};
  start = transcript.find('\n', start) + 1;
  size_t end = transcript.find("\n---", start);
  return transcript.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// Row r (0-based) of a screen dump, without its frame.
inline std::string DumpRow(const std::string& dump, int row) {
  std::istringstream in(dump);
  std::string line;
  std::getline(in, line);  // top frame
  for (int r = 0; r <= row; ++r) std::getline(in, line);
  if (line.size() < 2) return {};
  return line.substr(1, line.size() - 2);
}

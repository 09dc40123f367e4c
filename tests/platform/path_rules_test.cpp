// The DOS path boundary on hostile inputs: nothing may reach outside a drive's folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"
#include "tests/support/temp_machine.h"

using namespace pc::dos;

namespace {

struct OpenCase {
  const char* path;
  uint16_t error;  // 0: opens
};

class PathRules : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.Write("C", "Config.Sys", "files=20\r\n");
    pc.Write("C", "DOS/Readme.txt", "dos");
    pc.Write("C", "Long File Name.txt", "hidden");
    pc.Write("C", "toolongname.txt", "hidden");
    pc.Write("secret", "PASSWD", "root");
    symlink((pc.Host("secret")).c_str(), pc.Host("C/OUT").c_str());
    symlink("../secret/PASSWD", pc.Host("C/ESCAPE.TXT").c_str());
    symlink("DOS/Readme.txt", pc.Host("C/INSIDE.TXT").c_str());
  }
  TempMachine pc;
};

TEST_F(PathRules, HostileOpens) {
  const OpenCase cases[] = {
      {"C:\\CONFIG.SYS", 0},
      {"c:\\config.sys", 0},           // mixed case finds the host's Config.Sys
      {"C:/DOS/README.TXT", 0},        // forward slashes
      {"C:\\DOS\\..\\CONFIG.SYS", 0},
      {"C:\\.\\CONFIG.SYS", 0},
      {"C:\\DOS.\\README.TXT", 0},        // an empty extension's dot is no part of the name
      {"CONFIG.SYS", 0},               // relative to C:\ //
      {"C:\\..", kPathNotFound},
      {"C:\\..\\SECRET\\PASSWD", kPathNotFound},
      {"..\\..\\ETC\\PASSWD", kPathNotFound},
      {"C:\\DOS\\..\\..\\CONFIG.SYS", kPathNotFound},
      {"C:\\OUT\\PASSWD", kPathNotFound},     // a link to a folder outside
      {"C:\\ESCAPE.TXT", kFileNotFound},      // a link to a file outside
      {"C:\\INSIDE.TXT", 0},                  // a link that stays inside
      {"C:\\TOOLONGNAME.TXT", kFileNotFound}, // a long name is no DOS name
      {"C:\\TOOLONGN.TXT", kFileNotFound},    // and long host names are invisible
      {"C:\\LONG FILE NAME.TXT", kFileNotFound},
      {"C:\\CONFIG.SYS.BAK", kFileNotFound},
      {"C:\\CONFIG.SY*", kFileNotFound},
      {"C:\\CON\\CONFIG.SYS", kPathNotFound},
      {"C:\\\\CONFIG.SYS", kPathNotFound},
      {"C:\\DOS\\", kPathNotFound},
      {"Q:\\CONFIG.SYS", kPathNotFound},      // no such drive
      {"1:\\CONFIG.SYS", kPathNotFound},
      {"", kPathNotFound},
      {"C:\\.brim-attributes", kFileNotFound},
      {"C:\\CONFIG.SYS\\X", kPathNotFound},
      {"C:\\CON::", kFileNotFound},
      {"NUL:1*", kFileNotFound},
      {"C:\\A:B", kFileNotFound},
  };
  for (const auto& c : cases) {
    Handle h = 0;
    uint16_t e = OpenFile(c.path, kOpenRead, h);
    EXPECT_EQ(e, c.error) << c.path;
    if (e == 0) CloseFile(h);
  }
}

TEST_F(PathRules, TextEndsAtNul) {
  using namespace std::string_view_literals;
  Handle h = 0;
  ASSERT_EQ(OpenFile("C:\\CONFIG.SYS\0\\..\\..\\SECRET"sv, kOpenRead, h), 0);
  CloseFile(h);
  EXPECT_EQ(OpenFile("\0C:\\CONFIG.SYS"sv, kOpenRead, h), kPathNotFound);
  EXPECT_EQ(OpenFile(std::string(200, 'A'), kOpenRead, h), kPathNotFound);  // over 127 bytes
}

TEST_F(PathRules, DevicesAreDevices) {
  for (const char* path : {"NUL", "nul:", "C:\\DOS\\NUL", "NUL.TXT", "CON", "PRN", "LPT1", "COM2"}) {
    Handle h = 0;
    ASSERT_EQ(CreateFile(path, 0, h), 0) << path;
    size_t done = 0;
    const uint8_t bytes[] = {'x'};
    if (std::string_view(path) != "CON") {
      EXPECT_EQ(WriteFile(h, bytes, done), 0);
      EXPECT_EQ(done, 1u);
    }
    CloseFile(h);
  }
  EXPECT_FALSE(pc.Exists("C", "NUL"));
  EXPECT_FALSE(pc.Exists("C", "NUL.TXT"));
  Handle h = 0;
  EXPECT_EQ(OpenFile("C:\\NOSUCH\\NUL", kOpenRead, h), kPathNotFound);  // IF EXIST DIR\NUL
}

TEST_F(PathRules, NewNamesAreUpperCase) {
  Handle h = 0;
  ASSERT_EQ(CreateFile("c:\\dos\\new.txt", 0, h), 0);
  CloseFile(h);
  EXPECT_TRUE(pc.Exists("C", "DOS/NEW.TXT"));
  ASSERT_EQ(MakeDirectory("c:\\newdir"), 0);
  EXPECT_TRUE(pc.Exists("C", "NEWDIR"));
  // Creating over a link that leads outside never writes there.
  EXPECT_NE(CreateFile("C:\\ESCAPE.TXT", 0, h), 0);
  EXPECT_EQ(pc.Read("secret", "PASSWD"), "root");
  EXPECT_NE(CreateFile("C:\\OUT\\PASSWD", 0, h), 0);
  EXPECT_NE(DeleteFile("C:\\OUT\\PASSWD"), 0);
  EXPECT_TRUE(pc.Exists("secret", "PASSWD"));
}

TEST(DosNames, EightThree) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"A", true},          {"ABCDEFGH.IJK", true}, {"ABCDEFGHI", false},
               {"A.ABCD", false},    {".A", false},          {"A.B.C", false},
               {"A B", false},       {"A+B", false},         {"A;B", false},
               {"$$$.~~~", true},    {"A.", true},           {"\x80\xff", true},
               {"A\tB", false},      {"A\"B", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidDosName(c.name), c.valid) << c.name;
}

}  // namespace

// The floppy formats' free and total space and their parameter blocks agree with mtools on empty
// images of the same formats (made by mformat and by mkfs.fat).
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "meridune/machine/drive_queries.h"
#include "tests/support/machine_fixture.h"

using namespace meridune;

namespace {

// mkfs.fat lives in the system folders, which a test's PATH may lack.
const std::string kPath = "PATH=\"$PATH:/usr/sbin:/sbin\"; ";

// Runs a shell command and returns its standard output. A pipe that cannot be opened gives an
// empty string, and the exit status is dropped, so callers judge by the text alone. Error output
// is included only when the command redirects it.
std::string HostOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen((kPath + command).c_str(), "r");
  if (!pipe) return out;
  // Lines longer than the buffer arrive in pieces and are joined again by the append.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

// A number that mtools writes with blanks between groups of digits ("362 496").
long long Number(const std::string& text, const std::string& pattern) {
  // Returns the first capture group as a number, or -1 when nothing matches or the group has no
  // digits. The values compared below are positive, so a missing line in the tool's output fails
  // the comparison.
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return -1;
  std::string digits;
  for (char c : m[1].str()) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits.empty() ? -1 : std::stoll(digits);
}

// Reads the group in base 16, so "f9" gives 249, with the same -1 for no match.
long long Hex(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return -1;
  return std::stoll(m[1].str(), nullptr, 16);
}

using FloppyFormats = MachineFile;

TEST_F(FloppyFormats, AgreeWithMtools) {
  // The loop prints a word for each tool that is not found, so empty output means that all four
  // are there.
  if (!HostOutput("for t in mformat mkfs.fat mdir minfo; do command -v $t >/dev/null || echo missing; done").empty()) {
    GTEST_SKIP() << "mtools or dosfstools missing (build-aux/deps.sh installs them)";
  }
  struct Case {
    const char* format;
    int kilobytes;
    std::int32_t bytes;
  };
  // The byte counts are what remains for files. For 1.44M, 2880 sectors less 1 for the boot
  // sector, 18 for the FATs and 14 for the root directory leave 2847, and 2847 * 512 is 1457664.
  const std::vector<Case> cases = {
      {"360K", 360, 362496}, {"720K", 720, 730112}, {"1.2M", 1200, 1213952}, {"1.44M", 1440, 1457664}};
  for (const Case& c : cases) {
    Load(std::string("[drive.A]\nkind = \"floppy\"\nformat = \"") + c.format + "\"\nroot = \"a\"\n"
         "[drive.C]\nroot = \"c\"\n");
    pc::dos::DriveParameterBlock dpb;
    // Drive number 1 is A: here, as in the two space queries that follow.
    ASSERT_TRUE(pc::dos::GetDriveParameterBlock(1, dpb)) << c.format;
    EXPECT_EQ(GetDriveFreeSpace(1), c.bytes) << c.format;
    EXPECT_EQ(GetDriveTotalSpace(1), c.bytes) << c.format;
    const std::string k = std::to_string(c.kilobytes);
    const std::vector<std::string> makers = {"mformat -C -f " + k + " -i " + folder + "/m" + k + ".img ::",
                                             "mkfs.fat -C " + folder + "/d" + k + ".img " + k};
    for (const std::string& make : makers) {
      // Has to repeat the name that the command was built with, m360.img for mformat and d360.img
      // for mkfs.fat, or the checks would look at the wrong image.
      std::string image = make.find("mformat") == 0 ? folder + "/m" + k + ".img" : folder + "/d" + k + ".img";
      HostOutput(make + " >/dev/null 2>&1");
      std::string dir = HostOutput("MTOOLS_SKIP_CHECK=1 mdir -i " + image + " :: 2>&1");
      std::string info = HostOutput("MTOOLS_SKIP_CHECK=1 minfo -i " + image + " :: 2>&1");
      EXPECT_EQ(Number(dir, R"(([0-9][0-9 ]*) bytes free)"), c.bytes) << make << "\n" << dir;
      // The cluster size cancels out, which leaves total sectors times 512. For 360K that is 2 *
      // 512 * 720 / 2 = 368640, or 360 * 1024.
      EXPECT_EQ(Number(info, R"(cluster size: ([0-9]+) sectors)") * 512 *
                    Number(info, R"(small size: ([0-9]+) sectors)") / Number(info, R"(cluster size: ([0-9]+))"),
                c.kilobytes * 1024)
          << make;
      // The parameter block is compared with what the tools wrote into a real image, so agreement
      // does not rest on constants repeated in this test.
      EXPECT_EQ(Hex(info, R"(media descriptor byte: 0x([0-9a-f]+))"), dpb.mediaDescriptor) << make;
      EXPECT_EQ(Number(info, R"(sectors per fat: ([0-9]+))"), dpb.sectorsPerFat) << make;
    }
  }
}

}  // namespace

/*
 * Checks WritePrivateProfileString against real files on the emulated drives: what it creates,
 * what it changes and when it leaves the disk alone. The tests read the bytes back through the
 * machine, past the profile code, so text held only in memory would not pass.
 */
#include "platform/windows/profile.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "platform/windows/file.h"
#include "tests/winimend/test_machine.h"

namespace {

using pc::windows::WritePrivateProfileString;

class WritePrivateProfileStringTest : public winimend_test::MachineTest {};

TEST_F(WritePrivateProfileStringTest, CreatesMissingFile) {
  EXPECT_TRUE(WritePrivateProfileString("windows", "load", "x.exe", "C:\\NEW.INI"));
  EXPECT_EQ(machine_->Read("C", "NEW.INI"), "[windows]\r\nload=x.exe\r\n");
}

// The second write has to start from the file as it is now. Section [a] is gone by then, so it is
// added after a blank line; text kept from the first call would bring back k=2's file and lose
// [b].
TEST_F(WritePrivateProfileStringTest, EveryCallSeesDirectWritesBetween) {
  machine_->Write("C", "WIN.INI", "[a]\r\nk=1\r\n");
  ASSERT_TRUE(WritePrivateProfileString("a", "k", "2", "C:\\WIN.INI"));
  EXPECT_EQ(machine_->Read("C", "WIN.INI"), "[a]\r\nk=2\r\n");

  // The file made anew by the file functions, as a program does between two calls.
  pc::windows::HFILE file = pc::windows::_lcreat("C:\\WIN.INI", 0);
  std::string_view fresh = "[b]\r\nj=1\r\n";
  pc::windows::_lwrite(file, std::span(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()));
  pc::windows::_lclose(file);

  ASSERT_TRUE(WritePrivateProfileString("a", "k", "3", "C:\\WIN.INI"));
  EXPECT_EQ(machine_->Read("C", "WIN.INI"), "[b]\r\nj=1\r\n\r\n[a]\r\nk=3\r\n");
}

// A line end in the value would let it add lines of its own. The refusal comes before any file is
// made, so OTHER.INI does not appear.
TEST_F(WritePrivateProfileStringTest, RefusedTextLeavesFileAlone) {
  machine_->Write("C", "WIN.INI", "[a]\r\nk=1\r\n");
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "2\r\n[b]", "C:\\WIN.INI"));
  EXPECT_EQ(machine_->Read("C", "WIN.INI"), "[a]\r\nk=1\r\n");
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "2\n", "C:\\OTHER.INI"));
  EXPECT_FALSE(machine_->Exists("C", "OTHER.INI"));
}

// The file may be missing, but its folder and drive must exist.
TEST_F(WritePrivateProfileStringTest, FailsWhereNoFileCanBe) {
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "1", "C:\\NODIR\\WIN.INI"));
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "1", "Q:\\WIN.INI"));
}

}  // namespace

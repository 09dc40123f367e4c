/*
 * Checks that a DOS command tail splits into words by the quoting rules of a C runtime, and that
 * joining words puts a blank before each one.
 */
#include "platform/dos/command_tail.h"

#include <gtest/gtest.h>

namespace {

struct TailCase {
  const char* tail;
  std::vector<std::string> words;
};

TEST(CommandTail, SplitsAsTheCRuntimeDoes) {
  const TailCase cases[] = {
      {"", {}},
      {"   \t ", {}},
      {" a b\tc ", {"a", "b", "c"}},
      {" \"two words\" x", {"two words", "x"}},
      {" pre\"fix mid\"post", {"prefix midpost"}},
      {" C:\\DOS\\ C:\\", {"C:\\DOS\\", "C:\\"}},
      {" a\\\"b", {"a\"b"}},
      {" a\\\\\"b c\"", {"a\\b c"}},
      {" \"unclosed tail", {"unclosed tail"}},
      {" ; rm -rf x", {";", "rm", "-rf", "x"}},
      {" $(id) `id`", {"$(id)", "`id`"}},
  };
  for (const TailCase& c : cases) {
    EXPECT_EQ(pc::dos::SplitCommandTail(c.tail), c.words) << "tail [" << c.tail << "]";
  }
}

TEST(CommandTail, JoinPutsABlankBeforeEachWord) {
  EXPECT_EQ(pc::dos::JoinCommandTail({"/c", "dir"}), " /c dir");
  EXPECT_EQ(pc::dos::JoinCommandTail({}), "");
}

}  // namespace

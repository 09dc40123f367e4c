// FullPathTo, PositionOf and SubStringOf with their edge cases and errors.
#include <gtest/gtest.h>

#include "meridune/script/in_text_functions.h"
#include "meridune/system/full_path_to.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_reader.h"
#include "tests/support/condition_fixture.h"

namespace meridune::test {
namespace {

class InTextFunctions : public ConditionTest {
 protected:
  // ScriptSources is global. Without the reset, the ContainerDirectory set by the search-order
  // test would stay as a place to search in later tests.
  void TearDown() override {
    ScriptSources = {};
    ConditionTest::TearDown();
  }
  // Makes a one-byte file below the host directory that the machine texts mount as drive C,
  // creating its parent directories first. The path is a host path, with forward slashes.
  void Touch(const std::string& rel) {
    std::filesystem::create_directories(std::filesystem::path(Host("c", rel)).parent_path());
    std::ofstream(Host("c", rel)) << "x";
  }
  // EvaluateFullPathTo works in place: the whole statement goes in and the path comes out in the
  // same string, empty when nothing was found.
  std::string FullPathTo(const std::string& text) {
    std::string value = text;
    EvaluateFullPathTo(value);
    return value;
  }
};

// Positions count from 1, and 0 means not found, which is no error. In "hello world" the text "lo
// W" starts at the fourth character, and case is ignored even between quotes.
TEST_F(InTextFunctions, PositionOf) {
  struct Case {
    const char* text;
    int position;
  } cases[] = {
      {"PositionOf \"lo W\" in \"hello world\"", 4},
      {"PositionOf x in abc", 0},
      {"positionof B IN abc", 2},
      {"PositionOf   \"c\"   in   \"abc\"  trailing", 3},
      {"PositionOf abc in abc", 1},
      {"PositionOf abcd in abc", 0},
      {"PositionOf \x84 in \"X\x8E\"", 2},  // a umlaut found as A umlaut: the country's rules
  };
  for (const Case& c : cases) {
    // No case expects -1, so a call that stops before it gives a position fails the second check
    // as well.
    std::int32_t position = -1;
    EXPECT_EQ(ErrorOf([&] { position = EvaluatePositionOf(c.text); }), "ok") << c.text;
    EXPECT_EQ(position, c.position) << c.text;
  }
}

// An unclosed quote, a missing "in", an empty text to look for and an "in" without a blank after
// it all stop with the same error, unlike a text that is just not found.
TEST_F(InTextFunctions, PositionOfErrors) {
  for (const char* text : {"PositionOf \"abc in x", "PositionOf a x", "PositionOf a in", "PositionOf \"\" in abc",
                           "PositionOf a inabc", "PositionOf a in \"b", "PositionOf"}) {
    EXPECT_EQ(ErrorOf([&] { EvaluatePositionOf(text); }), "E116") << text;
  }
}

// Both bounds are included and count from 1, so 2 to 4 of "abcdef" is "bcd". An end past the text
// is cut to its length, a start of 0 acts as 1, and a start beyond the end gives an empty piece.
// Text without quotes comes out in upper case. Twenty nines must act as a very large number
// instead of wrapping round, while leading zeros do not count.
TEST_F(InTextFunctions, SubStringOf) {
  struct Case {
    const char* text;
    const char* piece;
  } cases[] = {
      {"SubStringOf \"abcdef\" from 2 to 4", "bcd"},
      {"SubStringOf \"abcdef\" from beginning to end", "abcdef"},
      {"SubStringOf \"abcdef\" FROM Beginning TO Ending", "abcdef"},
      {"SubStringOf \"abcdef\" from 5 to 2", ""},
      {"SubStringOf \"abcdef\" from 2 to 99", "bcdef"},
      {"SubStringOf \"abcdef\" from 0 to 1", "a"},
      {"SubStringOf abc from 1 to 2", "AB"},
      {"SubStringOf a b  c from 1 to end", "A B  C"},
      {"SubStringOf \"\" from 1 to 5", ""},
      {"SubStringOf \"\" from beginning to end", ""},
      {"SubStringOf \"abc\" from 99999999999999999999 to 2", ""},
      {"SubStringOf \"abc\" from 1 to 99999999999999999999", "abc"},
      {"SubStringOf \"abc\" from 2 to 00000000000000000000003", "bc"},
  };
  for (const Case& c : cases) {
    // The start value shows that an empty result is really written and not just left over.
    std::string piece = "unchanged";
    EXPECT_EQ(ErrorOf([&] { EvaluateSubStringOf(c.text, piece); }), "ok") << c.text;
    EXPECT_EQ(piece, c.piece) << c.text;
  }
}

// A bound is either one of the words or plain digits: a sign, a letter or trailing characters such
// as "1x" are refused, though a number that is too large is not.
TEST_F(InTextFunctions, SubStringOfErrors) {
  for (const char* text : {"SubStringOf abc", "SubStringOf \"abc from 1 to 2", "SubStringOf \"abc\" 1 to 2",
                           "SubStringOf \"abc\" from x to 2", "SubStringOf \"abc\" from 1 2",
                           "SubStringOf \"abc\" from 1 to", "SubStringOf \"abc\" from 1 to -2",
                           "SubStringOf \"abc\" from 1x to 2"}) {
    std::string piece;
    EXPECT_EQ(ErrorOf([&] { EvaluateSubStringOf(text, piece); }), "E116") << text;
  }
}

// A slot takes 254 characters at most, so the 300 are cut without an error. The second assignment
// shows that a shorter piece replaces the old content completely.
TEST_F(InTextFunctions, SubStringIntoACommandLineSlot) {
  std::string text = "SubStringOf \"" + std::string(300, 'x') + "\" from 1 to end";
  AssignSubStringToCommandLine(text, 3);
  EXPECT_EQ(CommandLineSlots[3], std::string(254, 'x'));
  AssignSubStringToCommandLine("SubStringOf \"abc\" from 2 to 2", 3);
  EXPECT_EQ(CommandLineSlots[3], "b");
}

// The same name lies in three places, and removing the files one by one uncovers the order:
// current directory, container directory, then PATH. PathOnly skips the first two. The PATH has an
// empty entry and one that ends in a backslash, which must not give a doubled backslash in the
// result.
TEST_F(InTextFunctions, FullPathToSearchOrder) {
  LoadMachine("[environment]\nPATH = 'C:\\DOS;;c:\\win\\'\n[drive.C]\nroot = \"c\"\n");
  ScriptSources.ContainerDirectory = "C:\\INSTALL\\";
  Touch("WIN.INI");
  Touch("INSTALL/WIN.INI");
  Touch("WIN/WIN.INI");
  EXPECT_EQ(FullPathTo("FullPathTo WIN.INI"), "C:\\WIN.INI");
  EXPECT_EQ(FullPathTo("FullPathTo win.ini PathOnly"), "C:\\WIN\\WIN.INI");
  EXPECT_EQ(FullPathTo("FullPathTo  w i n . i n i  "), "C:\\WIN.INI");  // every blank goes
  std::filesystem::remove(Host("c", "WIN.INI"));
  EXPECT_EQ(FullPathTo("FullPathTo WIN.INI"), "C:\\INSTALL\\WIN.INI");
  std::filesystem::remove(Host("c", "INSTALL/WIN.INI"));
  EXPECT_EQ(FullPathTo("FullPathTo WIN.INI quietly"), "C:\\WIN\\WIN.INI");
  // The origin word and its drive are taken out; the file is still found along PATH first.
  EXPECT_EQ(FullPathTo("FullPathTo WIN.INI ORIGIN = D:"), "C:\\WIN\\WIN.INI");
  EXPECT_EQ(FullPathTo("FullPathTo Search AllFixed WIN.INI"), "C:\\WIN\\WIN.INI");
  // Hidden and read-only files count.
  ASSERT_EQ(pc::dos::SetAttributes("C:\\WIN\\WIN.INI", pc::dos::kAttrHidden | pc::dos::kAttrReadOnly), 0);
  EXPECT_EQ(FullPathTo("FullPathTo WIN.INI"), "C:\\WIN\\WIN.INI");
  EXPECT_EQ(FullPathTo("FullPathTo SYSTEM.INI"), "");
  EXPECT_EQ(FullPathTo("FullPathTo SYSTEM.INI Origin=C:"), "");
}

TEST_F(InTextFunctions, FullPathToInTheCurrentDirectory) {
  LoadMachine("[drive.C]\nroot = \"c\"\n[drive.D]\nroot = \"d\"\n");
  Touch("WORK/SETUP.EXE");
  ASSERT_EQ(pc::dos::ChangeDirectory("C:\\WORK"), 0);
  EXPECT_EQ(FullPathTo("FullPathTo SETUP.EXE"), "C:\\WORK\\SETUP.EXE");
  // The search must leave the current directory as it was. Drive 0 is the current drive, and DOS
  // gives the directory without drive letter or leading backslash.
  std::string directory;
  pc::dos::GetCurrentDirectory(0, directory);
  EXPECT_EQ(directory, "WORK");
}

TEST_F(InTextFunctions, FullPathToEdgeCases) {
  LoadMachine("[environment]\nPATH = 'C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\"
              "HHHHHHHH;C:\\SHORT'\n[drive.C]\nroot = \"c\"\n");
  // Nothing after the name: no file name at all.
  for (const char* text : {"FullPathTo", "FullPathTo ", "FullPathTo    ", "FullPathTo PATHONLY"})
    EXPECT_EQ(FullPathTo(text), "") << text;
  // A path the 80-byte work buffer cannot hold is passed over, not cut.
  Touch("AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/HHHHHHHH/WIN.INI");
  // The directory takes 3 + 8 * 8 + 7 = 74 characters, and "\WIN.INI" makes it 82, over the 80
  // bytes. The file exists, so the empty result comes from the length alone.
  EXPECT_EQ(FullPathTo("FullPathTo WIN.INI PathOnly"), "");
  Touch("SHORT/WIN.INI");
  // The entry that is too long does not end the search: the next one on the PATH is still tried.
  EXPECT_EQ(FullPathTo("FullPathTo WIN.INI PathOnly"), "C:\\SHORT\\WIN.INI");
  // Option words are taken out wherever they stand, inside a file name too.
  Touch("QUIETLY.TXT");
  // Without the word QUIETLY only ".TXT" is left to look for, and no such file exists.
  EXPECT_EQ(FullPathTo("FullPathTo QUIETLY.TXT"), "");
}

}  // namespace
}  // namespace meridune::test

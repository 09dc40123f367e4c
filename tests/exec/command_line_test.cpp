/*
 * Checks the text side of the command processor: splitting a line into word, tail and
 * redirections, cutting a tail into words, and applying a wildcard mask to a file name.
 * ParseCommandLine returns a status and fills a CommandLine, so the fields are compared only after
 * kOk. Each call depends on its arguments alone, and no machine or disk is set up.
 */
#include "platform/dos/shell/command_line.h"

#include <gtest/gtest.h>

namespace {

using pc::dos::shell::CommandLine;
using pc::dos::shell::ParseResult;

// The tail keeps its own spacing. In "  type a.txt >  out.txt rest" the redirection is cut out
// from between two blanks, which leaves " a.txt  rest" with both of them.
TEST(CommandLineParse, WordTailAndRedirections) {
  struct Case {
    const char* line;
    const char* word;
    const char* tail;
    const char* input;
    const char* output;
    bool append;
  } cases[] = {
      {"copy c:\\config.sys c:\\config.reb >nul:", "copy", " c:\\config.sys c:\\config.reb", "",
       "nul:", false},
      {"dir>>LIST.TXT", "dir", "", "", "LIST.TXT", true},
      {"del *.* < C:\\WILDDEL.Y", "del", " *.*", "C:\\WILDDEL.Y", "", false},
      {"  type a.txt >  out.txt rest", "type", " a.txt  rest", "", "out.txt", false},
      {"cd..", "cd", "..", "", "", false},
      {"CD\\DOS", "CD", "\\DOS", "", "", false},
      {"dir/w", "dir", "/w", "", "", false},
      {"echo.", "echo", ".", "", "", false},
      {"d:", "d:", "", "", "", false},
      {"TOOLS\\STUB.EXE print hi", "TOOLS\\STUB.EXE", " print hi", "", "", false},
      {"stub \"a > b\"", "stub", " \"a > b\"", "", "", false},
      {"stub ; rm -rf x", "stub", " ; rm -rf x", "", "", false},
      {"stub $(id)\r\n", "stub", " $(id)", "", "", false},
      {"@echo off", "echo", " off", "", "", false},
      {"=cd..", "cd", "..", "", "", false},
      {" ;, dir", "dir", "", "", "", false},
      {"/x y", "/x", " y", "", "", false},
  };
  for (const Case& c : cases) {
    CommandLine parsed;
    // ASSERT ends the whole table at the first line that does not parse, since its fields would
    // mean nothing.
    ASSERT_EQ(pc::dos::shell::ParseCommandLine(c.line, parsed), ParseResult::kOk) << c.line;
    EXPECT_EQ(parsed.word, c.word) << c.line;
    EXPECT_EQ(parsed.tail, c.tail) << c.line;
    EXPECT_EQ(parsed.input, c.input) << c.line;
    EXPECT_EQ(parsed.output, c.output) << c.line;
    EXPECT_EQ(parsed.append, c.append) << c.line;
  }
}

TEST(CommandLineParse, Refusals) {
  CommandLine parsed;
  EXPECT_EQ(pc::dos::shell::ParseCommandLine("   ", parsed), ParseResult::kEmpty);
  // With the redirection taken away no command word is left, so the line counts as empty.
  EXPECT_EQ(pc::dos::shell::ParseCommandLine("> out.txt", parsed), ParseResult::kEmpty);
  EXPECT_EQ(pc::dos::shell::ParseCommandLine("dir >", parsed), ParseResult::kMissingFileName);
  EXPECT_EQ(pc::dos::shell::ParseCommandLine("dir | more", parsed), ParseResult::kPipe);
}

TEST(CommandLineParse, WordsOfInternalCommands) {
  using V = std::vector<std::string>;
  // Comma, semicolon and equals sign separate words and vanish, while a slash starts a new word
  // and stays in it.
  EXPECT_EQ(pc::dos::shell::CommandWords(" a.txt,b.txt;c=d"), (V{"a.txt", "b.txt", "c", "d"}));
  EXPECT_EQ(pc::dos::shell::CommandWords(" *.*/w /p"), (V{"*.*", "/w", "/p"}));
}

TEST(CommandLineParse, NameMasks) {
  struct Case {
    const char* source;
    const char* mask;
    const char* result;
  } cases[] = {
      {"CONFIG.SYS", "*.BAK", "CONFIG.BAK"},  {"CONFIG.SYS", "NEW.*", "NEW.SYS"},
      {"README", "*.TXT", "README.TXT"},      {"AB.TXT", "???X.*", "ABX.TXT"},
      {"LETTER.DOC", "*", "LETTER"},          {"LETTER.DOC", "*.*", "LETTER.DOC"},
      {"A.B", "C.D", "C.D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::dos::shell::ApplyNameMask(c.source, c.mask), c.result)
        << c.source << " " << c.mask;
  }
}

}  // namespace

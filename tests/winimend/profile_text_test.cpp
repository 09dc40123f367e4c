/*
 * Checks SetProfileString, which edits the text of a settings file in memory. A table pairs each
 * text and its section, key and value with the exact bytes expected, and one test body runs every
 * row. A separate test repeats a write to show that the edit settles after the first time.
 */
#include "platform/windows/profile_text.h"

#include <gtest/gtest.h>

namespace {

// One edit and its outcome; before also serves as the expected text when the edit is refused.
struct ProfileCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;  // nullptr: refused, text unchanged
};

// Names match without regard to case and outer blanks, but the file keeps its own spelling: "
// LOAD = old" becomes "  LOAD =new", with all up to the '=' untouched. A changed line gets CR LF
// even if it ended in a lone LF. When the value is already there, nothing changes, not even that
// LF or a trailing Ctrl-Z. A new key goes after the section's last line that is not blank, so
// blank lines before the next section stay there.
const ProfileCase kCases[] = {
    {"ReplacesValueInPlace", "[windows]\r\nload=a\r\nrun=b\r\n", "windows", "load", "x",
     "[windows]\r\nload=x\r\nrun=b\r\n"},
    {"MatchesWithoutCaseAndBlanks", "[ Windows ]\r\n  LOAD = old\r\n", " windows", "load ", "new",
     "[ Windows ]\r\n  LOAD =new\r\n"},
    {"UpdatesFirstOfDuplicates", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "3", "[s]\r\nk=3\r\nk=2\r\n"},
    {"AddsKeyAfterLastNonBlankLine", "[a]\r\nx=1\r\n\r\n;c\r\n\r\n[b]\r\ny=2\r\n", "a", "new", "v",
     "[a]\r\nx=1\r\n\r\n;c\r\nnew=v\r\n\r\n[b]\r\ny=2\r\n"},
    {"AddsKeyToEmptySection", "[a]\r\n[b]\r\n", "a", "k", "v", "[a]\r\nk=v\r\n[b]\r\n"},
    {"AddsKeyAfterUnterminatedLastLine", "[a]\r\nx=1", "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
    {"AddsSectionAtEnd", "[a]\r\nx=1\r\n", "b", "k", "v", "[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n"},
    {"AddsSectionAfterBlankLine", "[a]\r\nx=1\r\n\r\n", "b", "k", "v",
     "[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n"},
    {"AddsSectionAfterUnterminatedLine", "[a]\r\nx=1", "b", "k", "v",
     "[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n"},
    {"CreatesEmptyFile", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
    {"KeepsOtherLinesByteForByte", "; top=x\n[s]\r\n\tnoequals \r\n; k=c\r\n k = 1 \n", "s", "k",
     "2", "; top=x\n[s]\r\n\tnoequals \r\n; k=c\r\n k =2\r\n"},
    {"CommentWithEqualsIsAKey", "[s]\r\n;k=1\r\n", "s", ";k", "2", "[s]\r\n;k=2\r\n"},
    {"KeyLinesBeforeFirstSectionDoNotMatch", "k=0\r\n[s]\r\n", "s", "k", "1",
     "k=0\r\n[s]\r\nk=1\r\n"},
    {"SameKeyInOtherSectionUntouched", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n", "b", "k", "3",
     "[a]\r\nk=1\r\n[b]\r\nk=3\r\n"},
    {"DropsLeadingBlanksOfValue", "[s]\r\n", "s", "k", " \t v w ", "[s]\r\nk=v w \r\n"},
    {"EmptyValue", "[s]\r\nk=1\r\n", "s", "k", "", "[s]\r\nk=\r\n"},
    {"DropsTrailingCtrlZ", "[s]\r\nk=1\r\n\x1a", "t", "k", "v", "[s]\r\nk=1\r\n\r\n[t]\r\nk=v\r\n"},
    {"SameValueChangesNothing", "[s]\r\nk=v\n\x1a", "s", " K", "v", "[s]\r\nk=v\n\x1a"},
    {"HeaderWithoutBracketIsNoSection", "[s\r\nk=1\r\n", "s", "k", "2",
     "[s\r\nk=1\r\n\r\n[s]\r\nk=2\r\n"},
    {"RefusesLfInValue", "[s]\r\n", "s", "k", "a\nb=c", nullptr},
    {"RefusesCrInKey", "[s]\r\n", "s", "k\r", "v", nullptr},
    {"RefusesLfInSection", "[s]\r\n", "s\n[t", "k", "v", nullptr},
    {"RefusesEmptySection", "[s]\r\n", "  ", "k", "v", nullptr},
    {"RefusesEmptyKey", "[s]\r\n", "s", " ", "v", nullptr},
};

class SetProfileStringTest : public testing::TestWithParam<ProfileCase> {};

// The text is edited in place, so the test works on a copy and can compare a refused edit with the
// original.
TEST_P(SetProfileStringTest, EditsOneLine) {
  const ProfileCase& c = GetParam();
  std::string text = c.before;
  bool ok = pc::windows::SetProfileString(text, c.section, c.key, c.value);
  EXPECT_EQ(ok, c.after != nullptr);
  EXPECT_EQ(text, c.after ? c.after : c.before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetProfileStringTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProfileCase>& info) {
                           // Test names allow only letters, digits and underscores, and must be
                           // unique in the suite.
                           return info.param.name;
                         });

// The three texts take different paths: the key is added to a section, found with its empty value,
// or written with a new section into a text of nothing but Ctrl-Z.
TEST(SetProfileString, SecondIdenticalWriteChangesNothing) {
  // Each write used to take one more Ctrl-Z off the end.
  for (const char* before : {"[i]\n[]\x1a\x1a", "[i]\r\nd=\r\n\x1a\x1a\x1a", "\x1a\x1a"}) {
    std::string text = before;
    ASSERT_TRUE(pc::windows::SetProfileString(text, "i", "d", ""));
    // A copy, because the next call edits text itself.
    const std::string once = text;
    ASSERT_TRUE(pc::windows::SetProfileString(text, "i", "d", ""));
    EXPECT_EQ(text, once) << before;
  }
}

}  // namespace
